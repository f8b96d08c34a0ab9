#include "update/UpdateText.h"

#include "common/LeadingNumber.h"

namespace cofrix::update {
namespace {

double VersionWeight(std::wstring_view version) {
  constexpr double kWeights[] = {100, 10, 1};
  double weight = 0;
  for (int field = 1; field <= 3; ++field) {
    weight += kWeights[field - 1] *
              common::ParseLeadingNumber(DelimitedField(version, L".", field));
  }
  return weight;
}

}  // namespace

std::wstring DelimitedField(std::wstring_view text, std::wstring_view delimiter, int n) {
  if (delimiter.empty() || n < 1) return {};
  std::wstring framed(text);
  if (!framed.starts_with(delimiter)) framed.insert(0, delimiter);
  if (!framed.ends_with(delimiter)) framed.append(delimiter);
  size_t fieldStart = 0;
  for (int found = 0; found < n; ++found) {
    const size_t at = framed.find(delimiter, fieldStart);
    if (at == std::wstring::npos) return {};
    fieldStart = at + delimiter.size();
  }
  const size_t fieldEnd = framed.find(delimiter, fieldStart);
  if (fieldEnd == std::wstring::npos) return {};
  return framed.substr(fieldStart, fieldEnd - fieldStart);
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view searched,
                        std::wstring_view replacement) {
  std::wstring result(text);
  if (searched.empty() || replacement.find(searched) != std::wstring_view::npos) return result;
  for (size_t at = result.find(searched); at != std::wstring::npos; at = result.find(searched)) {
    result.replace(at, searched.size(), replacement);
  }
  return result;
}

bool MaiorVersion(std::wstring_view vLocal, std::wstring_view vRemota) {
  return VersionWeight(vRemota) > VersionWeight(vLocal);
}

}  // namespace cofrix::update
