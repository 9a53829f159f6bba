#pragma once
// A trapped run-time failure carrying the number the program tests (13 type mismatch,
// 9 subscript out of range, 6 overflow, 53 file not found, ...) and its description.
#include <stdexcept>
#include <string>

namespace vordan {

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(long number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  long number() const { return number_; }
  std::string description() const { return what(); }

 private:
  long number_;
};

namespace errors {
inline constexpr long InvalidProcedureCall = 5;
inline constexpr long Overflow = 6;
inline constexpr long SubscriptOutOfRange = 9;
inline constexpr long DivisionByZero = 11;
inline constexpr long TypeMismatch = 13;
inline constexpr long BadFileNameOrNumber = 52;
inline constexpr long FileNotFound = 53;
inline constexpr long FileAlreadyOpen = 55;
inline constexpr long DeviceIOError = 57;
inline constexpr long DiskFull = 61;
inline constexpr long InputPastEndOfFile = 62;
inline constexpr long PermissionDenied = 70;
inline constexpr long PathFileAccess = 75;
inline constexpr long PathNotFound = 76;
inline constexpr long InvalidUseOfNull = 94;
}  // namespace errors

[[noreturn]] void raise(long number);  // throws RuntimeError with the standard description
// The run time's own description: Italian for the file errors (52 to 76), English for the
// others; "Application-defined or object-defined error" for a number it does not know.
std::string errorDescription(long number);

}  // namespace vordan
