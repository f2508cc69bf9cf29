// The field and operation tables of the engine's own components.
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Graphic.h"
#include "platform/InputField.h"
#include "platform/Layout.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/TextLabel.h"
#include "platform/Toggle.h"
#include "platform/UIScaler.h"
#include "platform/Visibility.h"

namespace platform {

namespace {
// T is the concrete component type, so the inherited members are named through it and one helper
// serves the builder of each graphic. A type without these two members does not compile here.
template <class T>
void GraphicFields(TypeBuilder<T>& t) {
  t.Field("color", &T::color);
  t.Field("catchesPointer", &T::catchesPointer);
}

// Holds what both layouts share; each registration then adds the one stretch flag that belongs to
// its own axis.
template <class T>
void LayoutFields(TypeBuilder<T>& t) {
  t.Field("enabled", &T::enabled);
  t.Field("spacing", &T::spacing);
  t.Field("paddingLeft", &T::paddingLeft);
  t.Field("paddingRight", &T::paddingRight);
  t.Field("paddingTop", &T::paddingTop);
  t.Field("paddingBottom", &T::paddingBottom);
  t.Field("centerChildren", &T::centerChildren);
  // SetEnabled stores the flag and also marks the layout dirty, which a plain assignment to the
  // member does not do.
  t.Method("SetEnabled", &T::SetEnabled);
}
}  // namespace

// Each Add ties a C++ type to a name and, where there is something to expose, to a function that
// fills its table. The strings are written by hand, so renaming a C++ member leaves its registered
// name as it was.
void RegisterEngineComponents(ComponentRegistry& r) {
  r.Add<Image>("Image", [](TypeBuilder<Image>& t) {
    GraphicFields(t);
    t.Field("picture", &Image::picture);
    t.Field("preserveAspect", &Image::preserveAspect);
  });
  r.Add<RawPicture>("RawPicture", [](TypeBuilder<RawPicture>& t) {
    GraphicFields(t);
    t.Field("picture", &RawPicture::picture);
    // The class defaults, (0, 0) and (1, 1), cover the whole picture, so these two matter only
    // when a part of it is wanted.
    t.Field("uvMin", &RawPicture::uvMin);
    t.Field("uvMax", &RawPicture::uvMax);
  });
  // Mask has no members of its own, so there is no table to fill.
  r.Add<Mask>("Mask");
  r.Add<Visibility>("Visibility", [](TypeBuilder<Visibility>& t) {
    t.Method("Show", &Visibility::Show);
    t.Method("Hide", &Visibility::Hide);
    t.Method("Switch", &Visibility::Switch);
  });
  r.Add<TextLabel>("TextLabel", [](TypeBuilder<TextLabel>& t) {
    GraphicFields(t);
    t.Field("text", &TextLabel::text);
    t.Field("fontSize", &TextLabel::fontSize);
    t.Field("bold", &TextLabel::bold);
    // The names carry no values, so only their order links them to the enumerators. Keep the list
    // in step with the enum when either changes.
    t.Field("align", &TextLabel::align, {"Left", "Center", "Right"});
    t.Field("verticalAlign", &TextLabel::verticalAlign, {"Top", "Middle", "Bottom"});
    t.Field("wrap", &TextLabel::wrap);
    t.Field("richText", &TextLabel::richText);
  });
  r.Add<Button>("Button", [](TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
  });
  r.Add<Toggle>("Toggle", [](TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn);
    t.Field("interactable", &Toggle::interactable);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
  });
  r.Add<Slider>("Slider", [](TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("value", &Slider::value);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("interactable", &Slider::interactable);
    t.Field("fill", &Slider::fill);
    t.Field("handle", &Slider::handle);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValue);
  });
  r.Add<InputField>("InputField", [](TypeBuilder<InputField>& t) {
    // This binds the data member, not SetText. Assigning the member alone neither refreshes the
    // label nor raises onValueChanged; OnCreated shows whatever text is there by then.
    t.Field("text", &InputField::text);
    t.Field("textLabel", &InputField::textLabel);
    t.Field("placeholder", &InputField::placeholder);
    // Checked only while typing, in OnTextInput; text set in another way may be longer.
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("interactable", &InputField::interactable);
    // Blocks typing and Backspace, but the field can still be selected and Enter still ends the
    // editing. Turning `interactable` off is what refuses selection.
    t.Field("readOnly", &InputField::readOnly);
    t.Field("onSelect", &InputField::onSelect);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
  });
  r.Add<ScrollView>("ScrollView", [](TypeBuilder<ScrollView>& t) {
    t.Field("content", &ScrollView::content);
    t.Field("viewport", &ScrollView::viewport);
    t.Field("verticalScrollbar", &ScrollView::verticalScrollbar);
    t.Field("vertical", &ScrollView::vertical);
    t.Field("dragScrolling", &ScrollView::dragScrolling);
    t.Field("onValueChanged", &ScrollView::onValueChanged);
  });
  r.Add<ScrollBar>("ScrollBar", [](TypeBuilder<ScrollBar>& t) {
    t.Field("value", &ScrollBar::value);
    t.Field("size", &ScrollBar::size);
    t.Field("handle", &ScrollBar::handle);
    t.Field("interactable", &ScrollBar::interactable);
    t.Field("onValueChanged", &ScrollBar::onValueChanged);
  });
  r.Add<VerticalLayout>("VerticalLayout", [](TypeBuilder<VerticalLayout>& t) {
    LayoutFields(t);
    // True by default, so a vertical layout that sets nothing here stretches its children to the
    // padded width.
    t.Field("controlChildWidth", &VerticalLayout::controlChildWidth);
  });
  r.Add<HorizontalLayout>("HorizontalLayout", [](TypeBuilder<HorizontalLayout>& t) {
    LayoutFields(t);
    t.Field("controlChildHeight", &HorizontalLayout::controlChildHeight);
  });
  r.Add<UIScaler>("UIScaler", [](TypeBuilder<UIScaler>& t) {
    t.Field("referenceResolution", &UIScaler::referenceResolution);
    t.Field("sortOrder", &UIScaler::sortOrder);
    t.Field("renderMode", &UIScaler::renderMode, {"ScreenOverlay", "ThroughCamera"});
  });
  r.Add<SoundChannel>("SoundChannel", [](TypeBuilder<SoundChannel>& t) {
    t.Field("mixer", &SoundChannel::mixer);
    t.Field("group", &SoundChannel::group);
    t.Field("mute", &SoundChannel::mute);
    t.Field("volume", &SoundChannel::volume);
  });
  r.Add<Line>("Line", [](TypeBuilder<Line>& t) {
    t.Field("width", &Line::width);
    // Registered directly and not through GraphicFields, so Line gets no catchesPointer entry.
    t.Field("color", &Line::color);
    t.Field("useWorldSpace", &Line::useWorldSpace);
  });
}

}  // namespace platform
