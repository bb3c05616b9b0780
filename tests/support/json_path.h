// The program's JSON read with nlohmann/json, its members named by dotted paths as the CSV's
// header names them ("exact.attempts_for.50").
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace enhance::testing {

// Strictly: a trailing comma, a bare NaN or text after the value fails the test.
inline nlohmann::json parsedJson(const std::string& text) {
  EXPECT_TRUE(nlohmann::json::accept(text)) << text;
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

// The member at a dotted path, or null if there is none.
inline const nlohmann::json* jsonAt(const nlohmann::json& value, const std::string& path) {
  std::string pointer = "/" + path;
  std::replace(pointer.begin(), pointer.end(), '.', '/');
  const nlohmann::json::json_pointer at(pointer);
  return value.contains(at) ? &value.at(at) : nullptr;
}

}  // namespace enhance::testing
