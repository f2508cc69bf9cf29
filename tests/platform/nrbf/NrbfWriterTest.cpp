// The low-level StreamWriter: encodings the reader and .NET agree on.
#include <gtest/gtest.h>

#include "NrbfTestUtil.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace nrbf = platform::nrbf;

namespace {

// Taking the payload length off the total leaves only the bytes of the prefix.
std::size_t PrefixBytes(std::size_t length) {
  nrbf::StreamWriter w;
  w.LengthPrefixedString(std::string(length, 'a'));
  return w.Bytes().size() - length;
}

// Each prefix byte carries seven bits of the length, so the prefix grows at 128, 16384 and
// 2097152. Each pair of values stands on both sides of such a step.
TEST(Writer, LengthPrefixSizes) {
  EXPECT_EQ(PrefixBytes(0), 1u);
  EXPECT_EQ(PrefixBytes(127), 1u);
  EXPECT_EQ(PrefixBytes(128), 2u);
  EXPECT_EQ(PrefixBytes(16383), 2u);
  EXPECT_EQ(PrefixBytes(16384), 3u);
  EXPECT_EQ(PrefixBytes(2097151), 3u);
  EXPECT_EQ(PrefixBytes(2097152), 4u);
}

TEST(Writer, LengthPrefixBytes) {
  nrbf::StreamWriter w;
  w.LengthPrefixedString(std::string(300, 'z'));
  EXPECT_EQ(w.Bytes()[0], 0xAC);  // 300 = 0b10_0101100
  EXPECT_EQ(w.Bytes()[1], 0x02);
}

TEST(Writer, StringsAcrossPrefixBoundariesRoundTrip) {
  for (std::size_t n : {0u, 1u, 127u, 128u, 129u, 16383u, 16384u, 16385u, 2097151u, 2097152u}) {
    nrbf::StreamWriter w;
    w.Header(1);
    w.BinaryObjectString(1, std::string(n, 'q'));
    w.MessageEnd();
    EXPECT_EQ(nrbf::Read(w.Bytes()).RootObject()->AsString()->value.size(), n);
  }
}

// The shortest record for a run is chosen by its length: nothing for 0, a lone byte 10 for 1, 13
// with a one-byte count up to 255, and from 256 on 14 with a four-byte little-endian count. For
// example, 295 is 0x127 and becomes 0x27, 1, 0, 0.
TEST(Writer, NullRuns) {
  const auto bytes = [](std::uint32_t n) {
    nrbf::StreamWriter w;
    w.NullRun(n);
    return w.Bytes();
  };
  EXPECT_TRUE(bytes(0).empty());
  EXPECT_EQ(bytes(1), (std::vector<std::uint8_t>{10}));
  EXPECT_EQ(bytes(2), (std::vector<std::uint8_t>{13, 2}));
  EXPECT_EQ(bytes(255), (std::vector<std::uint8_t>{13, 255}));
  EXPECT_EQ(bytes(256), (std::vector<std::uint8_t>{14, 0, 1, 0, 0}));
  EXPECT_EQ(bytes(295), (std::vector<std::uint8_t>{14, 0x27, 1, 0, 0}));
}

TEST(Writer, ReproducesTheHeaderAndLibraryOfARealStream) {
  const auto real = nrbf_test::Fixture("dev-basic");
  nrbf::StreamWriter w;
  w.Header(1, -1);
  w.BinaryLibrary(2, "LessonData, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  // This must stop the test if it fails, because std::equal below is given no end for the real
  // stream and would read past it.
  ASSERT_LE(w.Bytes().size(), real.size());
  EXPECT_TRUE(std::equal(w.Bytes().begin(), w.Bytes().end(), real.begin()));
}

}  // namespace
