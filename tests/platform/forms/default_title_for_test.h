#pragma once
// The default message title belongs to the application; the run time's own tests set one
// of their own for their length and give the previous one back.
#include <string>
#include <utility>

#include "platform/forms/runtime.h"

namespace vordan::forms::testing {

inline constexpr const char* TitleForTest = "Titolo della prova";

class DefaultTitleForTest {
 public:
  explicit DefaultTitleForTest(std::string title = TitleForTest) : saved_(defaultTitle()) {
    setDefaultTitle(std::move(title));
  }
  ~DefaultTitleForTest() { setDefaultTitle(saved_); }
  DefaultTitleForTest(const DefaultTitleForTest&) = delete;
  DefaultTitleForTest& operator=(const DefaultTitleForTest&) = delete;

 private:
  std::string saved_;
};

}  // namespace vordan::forms::testing
