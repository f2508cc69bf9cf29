/*
 * Checks UTF-8 validation, repair and single code point coding against hand-written byte
 * sequences. The cases sit at the limits of the encoding.
 */
#include <gtest/gtest.h>

#include "platform/nrbf/Utf8.h"

namespace utf8 = platform::nrbf::utf8;

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8, Valid) {
  EXPECT_TRUE(utf8::IsValid(""));
  EXPECT_TRUE(utf8::IsValid("plain ascii text that is longer than eight bytes"));
  EXPECT_TRUE(utf8::IsValid("\xD9\x83\xD9\x84\xD8\xA8 \xF0\x9F\x90\xB6 \xE2\x82\xAC \xF4\x8F\xBF\xBF"));
  // The literal is split because "b" is a hex digit and would otherwise become part of the \xBF
  // escape.
  EXPECT_TRUE(utf8::IsValid("\xEF\xBB\xBF" "bom"));
}

TEST(Utf8, Invalid) {
  // The result is the byte offset where the bad sequence starts, here after ten letters.
  EXPECT_EQ(utf8::FirstInvalid("abcdefghij\x80"), 10u);
  EXPECT_EQ(utf8::FirstInvalid("\xC0\xAF"), 0u);          // overlong
  EXPECT_EQ(utf8::FirstInvalid("a\xED\xA0\x80"), 1u);     // surrogate
  EXPECT_EQ(utf8::FirstInvalid("\xF4\x90\x80\x80"), 0u);  // above U+10FFFF
  EXPECT_EQ(utf8::FirstInvalid("ok\xE2\x82"), 2u);        // truncated
}

TEST(Utf8, ReplacementFollowsMaximalSubparts) {
  EXPECT_EQ(utf8::ReplaceInvalid("a\x80" "b"), "a" + kFffd + "b");
  EXPECT_EQ(utf8::ReplaceInvalid("\xE2\x82"), kFffd);                       // one subpart
  EXPECT_EQ(utf8::ReplaceInvalid("\xE2\x82" "x"), kFffd + "x");
  EXPECT_EQ(utf8::ReplaceInvalid("\xF0\x80\x80"), kFffd + kFffd + kFffd);   // F0 80 is not a prefix
  EXPECT_EQ(utf8::ReplaceInvalid("\xED\xA0\x80"), kFffd + kFffd + kFffd);   // surrogate
  // A cut-off sequence gives one replacement however many bytes it has: F1 80 80, E1 80 and C2
  // make three.
  EXPECT_EQ(utf8::ReplaceInvalid("\xF1\x80\x80\xE1\x80\xC2"), kFffd + kFffd + kFffd);
  EXPECT_EQ(utf8::ReplaceInvalid("\xD9\x83"), "\xD9\x83");
}

TEST(Utf8, AppendAndDecode) {
  // The values lie on both sides of each change in encoded length, from one byte to four.
  for (char32_t cp : {U'\0', U'A', char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                      char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string s;
    utf8::Append(s, cp);
    const auto d = utf8::DecodeOne(s);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->codePoint, cp);
    EXPECT_EQ(d->length, s.size());
  }
  EXPECT_FALSE(utf8::DecodeOne("").has_value());
  EXPECT_FALSE(utf8::DecodeOne("\xFF").has_value());
}

}  // namespace
