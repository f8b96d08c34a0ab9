#include "common/LeadingNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Text.h"

namespace cofrix::common {
namespace {

TEST(LeadingNumber, ReadsOnlyTheLeadingNumber) {
  const std::pair<std::wstring, double> cases[] = {
      {L"3", 3},         {L" 2", 2},       {L"\t 4", 4},      {L"9", 9},
      {L"2.5", 2.5},     {L"3.5 x", 3.5},  {L"70000", 70000}, {L"-1", -1},
      {L"+4", 4},        {L".5", 0.5},     {L"-.5", -0.5},    {L"1e3", 1000},
      {L"2E-1", 0.2},    {L"2e", 2},       {L"2e+", 2},       {L"4ever", 4},
      {L"1 2", 1},       {L"1.2.3", 1.2},  {L"1,5", 1},       {L"", 0},
      {L"abc", 0},       {L"--1", 0},      {L".", 0},         {L"-", 0},
      {L"e5", 0},        {L"1e-400", 0},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(platform::WideToUtf8(text));
    EXPECT_DOUBLE_EQ(ParseLeadingNumber(text), value);
  }
  EXPECT_TRUE(std::isinf(ParseLeadingNumber(L"1e400")));
}

// Out of a double's range, a number's size decides, not how it is written: many digits
// before an exponent that lowers them, or many zeros after the point, are no exponent.
TEST(LeadingNumber, ANumberOutOfRangeIsReadByItsSize) {
  const std::wstring zeros(400, L'0');
  const std::pair<std::wstring, double> cases[] = {
      {L"0." + zeros + L"1", 0},          {L"-0." + zeros + L"1", 0},
      {L"1" + zeros + L"e-5", HUGE_VAL},  {L"1" + zeros + L".5e-50", HUGE_VAL},
      {L"0." + zeros + L"1e+50", 0},      {L"0." + zeros + L"1e+500", 1e99},
      {L"1e-99999999999999999999", 0},    {L"1e+99999999999999999999", HUGE_VAL},
      {L"1e-310", 1e-310},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(platform::WideToUtf8(text.substr(0, 20)));
    EXPECT_DOUBLE_EQ(ParseLeadingNumber(text), value);
  }
}

TEST(LeadingNumber, FormatsTheShortestTextThatReadsBack) {
  EXPECT_EQ(FormatNumber(2), L"2");
  EXPECT_EQ(FormatNumber(2.5), L"2.5");
  EXPECT_EQ(FormatNumber(-70000), L"-70000");
  EXPECT_EQ(FormatNumber(0.2), L"0.2");
  EXPECT_EQ(ParseLeadingNumber(FormatNumber(1e300)), 1e300);
}

}  // namespace
}  // namespace cofrix::common
