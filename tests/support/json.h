// A small strict JSON reader (RFC 8259) for checking the program's JSON: anything a strict
// reader would refuse, such as a trailing comma, a bare NaN, a duplicate key or text after the
// value, fails to parse.
#pragma once

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace enhance::testing {

// A parsed value, tagged by kind: only the fields for that kind are filled (boolean, number,
// string, items for an array, keys and values for an object). Because the reader refuses duplicate
// keys, each key in an object names exactly one value.
struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  bool boolean = false;
  double number = 0.0;
  std::string string;
  std::vector<JsonValue> items;
  // An object's members in order: keys[i] names values[i]. (A vector of pairs would need the
  // type complete here.)
  std::vector<std::string> keys;
  std::vector<JsonValue> values;

  // The member at a dotted path ("exact.attempts_for.50"), or null if there is none.
  const JsonValue* find(const std::string& path) const {
    const JsonValue* v = this;
    size_t from = 0;
    for (;;) {
      // The last segment has no dot, so dot is npos and substr takes the rest of the path;
      // "exact.attempts_for.50" looks up "exact", then "attempts_for", then "50", each as an
      // object key, so array items cannot be reached by index.
      const size_t dot = path.find('.', from);
      const std::string key = path.substr(from, dot - from);
      const JsonValue* next = nullptr;
      for (size_t i = 0; i < v->keys.size(); ++i)
        if (v->keys[i] == key) next = &v->values[i];
      // A missing key, or a step into a non-object (which has no keys), ends the walk with null.
      if (!next || dot == std::string::npos) return next;
      v = next;
      from = dot + 1;
    }
  }
};

// Recursive descent over the text with one cursor, at_; s_ is a reference, so the reader must not
// outlive the text, which is why parse builds it locally.
class JsonReader {
 public:
  // Whole text, one value, white space around it allowed.
  static bool parse(const std::string& text, JsonValue& value) {
    JsonReader r(text);
    r.skipSpace();
    if (!r.value(value, 0)) return false;
    r.skipSpace();
    // Any text left after the value and trailing white space fails the parse.
    return r.at_ == text.size();
  }

 private:
  explicit JsonReader(const std::string& text) : s_(text) {}

  void skipSpace() {
    while (at_ < s_.size() &&
           (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
      ++at_;
  }
  bool eat(char c) {
    if (at_ < s_.size() && s_[at_] == c) return ++at_, true;
    return false;
  }
  bool word(const char* w) {
    const std::string k(w);
    // Only a prefix is matched: "nullx" takes "null", and the leftover "x" fails at the caller.
    if (s_.compare(at_, k.size(), k) != 0) return false;
    at_ += k.size();
    return true;
  }
  bool digits() {
    const size_t from = at_;
    while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
    return at_ > from;
  }

  bool value(JsonValue& v, int depth) {
    // The depth cap bounds recursion on deeply nested input; empty or exhausted input fails.
    if (depth > 64 || at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') return object(v, depth);
    if (c == '[') return array(v, depth);
    // The comma operator sets the kind, then returns whether the string parsed.
    if (c == '"') return v.kind = JsonValue::Kind::kString, string(v.string);
    if (word("null")) return v.kind = JsonValue::Kind::kNull, true;
    if (word("true")) return v.kind = JsonValue::Kind::kBool, v.boolean = true, true;
    if (word("false")) return v.kind = JsonValue::Kind::kBool, v.boolean = false, true;
    return number(v);
  }

  // A lone 0 ends the integer part, so "01" stops after the 0 and fails at the caller; "-", "1."
  // and "1e" fail here, and a leading "+" or "." fails in digits.
  bool number(JsonValue& v) {
    const size_t from = at_;
    eat('-');
    if (eat('0')) {
      // No leading zeros.
    } else if (!digits()) {
      return false;
    }
    if (eat('.') && !digits()) return false;
    if (eat('e') || eat('E')) {
      // At most one sign: '-' is tried only if '+' was absent.
      if (!eat('+')) eat('-');
      if (!digits()) return false;
    }
    v.kind = JsonValue::Kind::kNumber;
    // strtod sees only the checked slice; a huge exponent such as "1e999" gives infinity.
    v.number = std::strtod(s_.substr(from, at_ - from).c_str(), nullptr);
    return true;
  }

  bool string(std::string& out) {
    if (!eat('"')) return false;
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') return true;
      // Raw control characters must be escaped, so they fail the string.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      // The two tables run in parallel: 'n' is at index 5 of plain, and meant[5] is a newline.
      const char* plain = "\"\\/bfnrt";
      const char* meant = "\"\\/\b\f\n\r\t";
      const char* k = std::strchr(plain, e);
      if (e == 'u') {
        if (at_ + 4 > s_.size()) return false;
        for (int i = 0; i < 4; ++i)
          if (!std::isxdigit(static_cast<unsigned char>(s_[at_ + i]))) return false;
        out += '?';  // the program writes no escapes; enough to accept a well-formed one
        at_ += 4;
      } else if (k && e != '\0') {
        out += meant[k - plain];
      } else {
        return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  // Only called at '['. After a comma a value is required, so a trailing comma fails when value
  // meets ']'.
  bool array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::kArray;
    eat('[');
    skipSpace();
    if (eat(']')) return true;
    for (;;) {
      skipSpace();
      v.items.emplace_back();
      if (!value(v.items.back(), depth + 1)) return false;
      skipSpace();
      if (eat(']')) return true;
      if (!eat(',')) return false;
    }
  }

  bool object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::kObject;
    eat('{');
    skipSpace();
    if (eat('}')) return true;
    for (;;) {
      skipSpace();
      std::string key;
      if (!string(key)) return false;
      // A repeated key fails the whole parse.
      for (const std::string& seen : v.keys)
        if (seen == key) return false;
      skipSpace();
      if (!eat(':')) return false;
      skipSpace();
      v.keys.push_back(key);
      v.values.emplace_back();
      if (!value(v.values.back(), depth + 1)) return false;
      skipSpace();
      if (eat('}')) return true;
      if (!eat(',')) return false;
    }
  }

  const std::string& s_;
  size_t at_ = 0;
};

}  // namespace enhance::testing
