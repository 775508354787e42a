/*
 * Checks how a text file is read and its placeholders are filled, and which message each failure
 * gives. Every check uses a fresh store and gets the text or the failure's message as one string,
 * so both compare alike.
 */
#include "headless/TextStore.h"

#include <gtest/gtest.h>

namespace campaign {
namespace {

std::string renderOrError(std::string_view file, TextKey key, const PopupParameters& parameters = {}) {
  try {
    TextStore texts;
    texts.add(file, "file");
    return texts.render(key, parameters);
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
}

TEST(TextStore, FillsPlaceholders) {
  // The comment and the blank line are skipped, {x} is filled at both places, and the \r before
  // the line break is dropped.
  constexpr std::string_view file = "# Counters\n\nT_COUNT = Sunk: {x} = {x} of {y}.\r\n";
  EXPECT_EQ(renderOrError(file, "T_COUNT", {{"x", 2}, {"y", 3}}), "Sunk: 2 = 2 of 3.");
  // A key that is plain text comes back unchanged, braces included, whereas the unknown T_OTHER
  // below is an error.
  EXPECT_EQ(renderOrError(file, "Plain {words}"), "Plain {words}");
  EXPECT_EQ(renderOrError(file, "T_COUNT", {{"x", 2}}), "placeholder y of T_COUNT is not filled");
  EXPECT_EQ(renderOrError(file, "T_OTHER"), "no text for T_OTHER");
}

TEST(TextStore, RejectsBadFiles) {
  EXPECT_EQ(renderOrError("T_A = one\nT_A = two", "T_A"), "file:2: T_A is defined twice");
  EXPECT_EQ(renderOrError("T_A one", "T_A"), "file:1: expected KEY = text");
  EXPECT_EQ(renderOrError("T_A = {x} of {y", "T_A"), "file:1: a placeholder lacks its }");
}

}  // namespace
}  // namespace campaign
