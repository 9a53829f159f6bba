#pragma once
// The numbers of the report engine's failures, raised as RuntimeError with a description
// that names the template, the formula or the file concerned. A missing template is the
// run time's own 53 (file not found).
namespace vordan::report::errors {

inline constexpr long TemplateNotFound = 53;
inline constexpr long MalformedTemplate = 31001;
inline constexpr long InvalidFormula = 31002;
inline constexpr long UnknownField = 31003;
inline constexpr long FormulaTypeMismatch = 31004;
inline constexpr long PrintFailed = 31005;
inline constexpr long PdfFailed = 31006;
inline constexpr long PrintCancelled = 31007;

}  // namespace vordan::report::errors
