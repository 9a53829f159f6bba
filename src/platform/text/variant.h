#pragma once
// The value a database field, a conversion or a control hands around: Empty (never
// assigned), Null (no value), Boolean, whole number, Double, Date or text (UTF-8).
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "platform/text/date.h"

namespace vordan {

struct Empty {
  bool operator==(const Empty&) const = default;
};
struct Null {
  bool operator==(const Null&) const = default;
};

class Variant {
 public:
  using Storage = std::variant<Empty, Null, bool, std::int64_t, double, Date, std::string>;

  Variant() = default;
  Variant(Null) : v_(Null{}) {}
  Variant(bool b) : v_(b) {}
  Variant(int i) : v_(std::int64_t{i}) {}
  Variant(long i) : v_(std::int64_t{i}) {}
  Variant(long long i) : v_(std::int64_t{i}) {}
  Variant(double d) : v_(d) {}
  Variant(Date d) : v_(d) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}

  bool isEmpty() const { return std::holds_alternative<Empty>(v_); }
  bool isNull() const { return std::holds_alternative<Null>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isDouble() const { return std::holds_alternative<double>(v_); }
  bool isNumber() const { return isInteger() || isDouble() || isBool(); }
  bool isDate() const { return std::holds_alternative<Date>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }

  bool asBool() const { return std::get<bool>(v_); }
  std::int64_t asInteger() const { return std::get<std::int64_t>(v_); }
  double asDouble() const { return std::get<double>(v_); }
  Date asDate() const { return std::get<Date>(v_); }
  const std::string& asString() const { return std::get<std::string>(v_); }

  // The numeric value of a Boolean (-1 / 0), whole number or Double; error 13 otherwise.
  double number() const;

  const Storage& storage() const { return v_; }
  bool operator==(const Variant&) const = default;

 private:
  Storage v_;
};

}  // namespace vordan
