/*
 * Loads screen designs from JSON text into a fresh world and checks the nodes, components,
 * references and button calls that result. A design with a structural mistake must fail with the
 * file name and the place of the mistake, and must leave no nodes behind. A missing or unreadable
 * picture or clip is milder: it is logged and the load still succeeds. Component types have to be
 * in the world's registry before a design can name them, which is why tests using Probe register
 * it first.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestWorld.h"
#include "platform/Button.h"
#include "platform/DesignLoader.h"
#include "platform/Graphic.h"
#include "platform/TextLabel.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
// One faulty design and the exact complaint it must produce. The path in the message leads through
// the JSON by key and by index counted from zero, so /nodes/0/children/0 is the first child of the
// first node.
struct BadDesign {
  const char* json;
  const char* error;  // the message after "screen.json: "
};
}  // namespace

TEST(DesignLoader, BuildsNodesComponentsReferencesAndBoundCalls) {
  std::vector<std::string> log;
  TestWorld tw;
  Probe::Register(tw.world().Registry());
  // The two references are written differently on purpose: "./Child" starts from the component's
  // own node, while "Root/Child" starts from the top. The button's call names Root, which is its
  // parent, so the target need not be the button's own node.
  auto r = LoadDesignText(tw.world(), R"({
    "templates": { "Row": { "name": "Row", "components": [ { "type": "Probe", "other": "Row/Cell" } ],
                            "children": [ { "name": "Cell" } ] } },
    "nodes": [ { "name": "Root", "tag": "main", "rect": { "size": [300, 200] },
      "components": [ { "type": "Probe", "tag": "root", "other": "./Child", "peer": "Root/Child" } ],
      "children": [ { "name": "Child", "active": false, "components": [ { "type": "Probe" } ] },
                    { "name": "Go", "components": [ { "type": "TextLabel", "text": "<b>Hi</b>", "align": "Center" },
                        { "type": "Button", "onClick": [ { "target": "Root", "method": "Ping" } ] } ] } ] } ] })",
                          "screen.json");
  ASSERT_TRUE(r.ok) << r.error;
  // Only Root counts as a root; the Row template is returned separately in templates.
  ASSERT_EQ(r.roots.size(), 1u);
  Node* root = r.roots[0];
  EXPECT_EQ(root->Tag(), "main");
  EXPECT_EQ(root->Width(), 300);
  auto* probe = root->GetComponent<Probe>();
  EXPECT_EQ(probe->tag, "root");
  EXPECT_EQ(probe->other.Get(), root->Child(0));
  // The same kind of path text gives a node for one field and that node's Probe for the other,
  // depending on the type of the field.
  EXPECT_EQ(probe->peer.Get(), root->Child(0)->GetComponent<Probe>());
  EXPECT_FALSE(root->Child(0)->ActiveSelf());
  EXPECT_EQ(root->Child(1)->GetComponent<TextLabel>()->align, TextAlign::Center);
  // The log is attached after loading and before the click, since a JSON design cannot carry a
  // pointer. The entry "root:ping" then proves that the call reached the probe tagged "root" and
  // not the one on Child.
  probe->log = &log;
  root->Child(1)->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"root:ping"}));
  ASSERT_EQ(r.templates.size(), 1u);
  EXPECT_TRUE(r.templates[0]->IsTemplate());
}

TEST(DesignLoader, ABadDesignNamesFileAndPathAndLeavesNothingBuilt) {
  const BadDesign cases[] = {
      {R"({"nodes": [ {"name": "A", "components": [ {"type": "Nope"} ]} ]})",
       "/nodes/0/components/0/type: unknown component type 'Nope'"},
      {R"({"nodes": [ {"name": "A", "components": [ {"type": "Probe", "colour": 1} ]} ]})",
       "/nodes/0/components/0/colour: unknown field 'colour' of Probe"},
      {R"({"nodes": [ {"name": "A", "components": [ {"type": "Probe", "tag": 5} ]} ]})",
       "/nodes/0/components/0/tag: must be a text"},
      {R"({"nodes": [ {"name": "A", "children": [ {"name": "B", "components": [ {"type": "Probe", "other": "A/Missing"} ]} ]} ]})",
       "/nodes/0/children/0/components/0/other: no node at 'A/Missing'"},
      {R"({"nodes": [ {"name": "A", "components": [ {"type": "Button", "onClick": [ {"target": "A", "method": "Fly"} ]} ]} ]})",
       "/nodes/0/components/0/onClick/0/target: no component with an operation 'Fly' on 'A'"},
      {R"({"nodes": [ {"name": "A", "rect": {"size": [1]} } ]})", "/nodes/0/rect/size: must be [x, y]"},
      {R"({"nodes": [ {"tag": "x"} ]})", "/nodes/0/name: a node needs a name"},
      {R"({"nodes": [ {"name": "A", "components": [ {"type": "Probe", "peer": "A"} ]}, {"name": "B", "wings": 2} ]})",
       "/nodes/1/wings: unknown key"},
  };
  for (const BadDesign& c : cases) {
    // Each case gets its own world, so the node count at the end can only come from this design.
    TestWorld tw;
    Probe::Register(tw.world().Registry());
    auto r = LoadDesignText(tw.world(), c.json, "screen.json");
    EXPECT_FALSE(r.ok) << c.json;
    EXPECT_EQ(r.error, std::string("screen.json: ") + c.error);
    // The last case matters most here: its first node is valid and the mistake is in the second,
    // so whatever was made for the first must be removed again.
    EXPECT_EQ(tw.world().LiveNodeCount(), 0u) << c.json;
  }
}

TEST(DesignLoader, MalformedJsonIsALoadErrorWithItsPosition) {
  TestWorld tw;
  auto r = LoadDesignText(tw.world(), R"({"nodes": [ {"name": "A",, } ]})", "broken.json");
  EXPECT_FALSE(r.ok);
  // Checks only the start of the message, as rfind with position 0 matches nowhere else; the rest
  // is left open. Byte 26, counted from 1, is the second of the two commas.
  EXPECT_EQ(r.error.rfind("broken.json: malformed JSON at byte 26", 0), 0u) << r.error;
}

TEST(DesignLoader, HooksRunOnlyAfterTheWholeDesignIsBuilt) {
  TestWorld tw;
  Probe::Register(tw.world().Registry());
  // The probe's created hook must already see its reference to a later node.
  struct Checker : Probe {
    bool sawOther = false;
    void OnCreated() override { sawOther = static_cast<bool>(other); }
  };
  // Checker is registered under its own name with only the one field the design sets, although it
  // inherits that field from Probe.
  tw.world().Registry().Add<Checker>("Checker", [](TypeBuilder<Checker>& t) { t.Field("other", &Checker::other); });
  // A refers to B, which comes later in the list. If hooks ran as each node was built, the
  // reference would still be empty when A's hook looked at it.
  auto r = LoadDesignText(tw.world(), R"({"nodes": [ {"name": "A", "components": [ {"type": "Checker", "other": "B"} ]},
                                                     {"name": "B"} ]})", "s.json");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.roots[0]->GetComponent<Checker>()->sawOther);
}

TEST(DesignLoader, AMissingOrBrokenPictureOrClipIsLoggedAndTheScreenStillBuilds) {
  TestWorld tw;
  // These two files exist but cannot be decoded, whereas pics/missing and sfx/none are never
  // written. The design names assets without an extension, and the two kinds of failure must read
  // differently in the log.
  tw.WriteFile("pics/broken.png", "not a png");
  tw.WriteFile("sfx/broken.wav", "RIFF....WAVEjunk");
  auto r = LoadDesignText(tw.world(), R"({"nodes": [ {"name": "A", "components": [
      {"type": "Image", "picture": "pics/missing"},
      {"type": "RawPicture", "picture": "pics/broken"},
      {"type": "SoundManager", "correctAnswerSFX": "sfx/broken", "wrongAnswerSFX": "sfx/none"} ]} ]})",
                          "screen.json");
  ASSERT_TRUE(r.ok) << r.error;
  auto errors = tw.ErrorLines();
  // One line per bad asset, in the order of the design. The assertion stops the test before the
  // lines below index past the end.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "screen.json: /nodes/0/components/0/picture: no picture 'pics/missing'");
  EXPECT_EQ(errors[1].rfind("screen.json: /nodes/0/components/1/picture: cannot read picture", 0), 0u) << errors[1];
  EXPECT_EQ(errors[2].rfind("screen.json: /nodes/0/components/2/correctAnswerSFX: cannot read clip sfx/broken", 0), 0u)
      << errors[2];
  EXPECT_EQ(errors[3], "screen.json: /nodes/0/components/2/wrongAnswerSFX: no clip 'sfx/none'");
  EXPECT_EQ(r.roots[0]->GetComponent<Image>()->picture, nullptr);
}
