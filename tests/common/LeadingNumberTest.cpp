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

TEST(LeadingNumber, FormatsTheShortestTextThatReadsBack) {
  EXPECT_EQ(FormatNumber(2), L"2");
  EXPECT_EQ(FormatNumber(2.5), L"2.5");
  EXPECT_EQ(FormatNumber(-70000), L"-70000");
  EXPECT_EQ(FormatNumber(0.2), L"0.2");
  EXPECT_EQ(ParseLeadingNumber(FormatNumber(1e300)), 1e300);
}

}  // namespace
}  // namespace cofrix::common
