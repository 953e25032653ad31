#pragma once
/// The words and values of the scenario console: splitting a line, reading numbers and typed values, and
/// comparing a member's value with an expected one.
#include <string>
#include <vector>

#include "platform/Reflection.h"
#include "platform/Value.h"

struct Word {
  std::string text;  ///< without quotes and escapes
  std::string raw;   ///< as written (paths keep their quotes)
  bool quoted = false;
};

/// Splits a line into words; a double-quoted part may hold spaces (`\"` and `\\` escape inside quotes).
bool Split(const std::string& line, std::vector<Word>& out, std::string& why);

/// A whole number that fits a long (strtol would saturate one that does not).
bool ParseLong(const std::string& s, long& out);
/// A number, `nan`, `inf` or `-inf`.
bool ParseDouble(const std::string& s, double& out);

/// Reads words[at…] as a value of type `t`; advances `at`.
bool ParseValue(const std::vector<Word>& w, size_t& at, const FieldType& t, Value& out, std::string& why);

bool IsOp(const std::string& s);
/// Compares `actual OP expected` into `ok`; floats within 1e-4. False when the two cannot be compared so.
bool Compare(const Value& a, const std::string& op, const Value& b, bool& ok);
