#include "forms/Transcript.h"

#include <gtest/gtest.h>

#include <string>

namespace cofrix::forms {
namespace {

struct JsonCase {
  TranscriptRecord record;
  std::string line;
};

TranscriptRecord Window(TranscriptRecord::Kind kind, bool modal) {
  TranscriptRecord record;
  record.kind = kind;
  record.seconds = 0.52;
  record.form = L"FrmSenha";
  record.caption = L" Senha";
  record.modal = modal;
  return record;
}

TranscriptRecord Refusal() {
  TranscriptRecord record;
  record.kind = TranscriptRecord::Kind::Error;
  record.form = L"Form1";
  record.answer = L"type a\x01\tb";
  record.reason = L"no text box has the focus";
  return record;
}

TranscriptRecord Pointer(const wchar_t* pointer) {
  TranscriptRecord record;
  record.kind = TranscriptRecord::Kind::Pointer;
  record.seconds = 1.5;
  record.pointer = pointer;
  return record;
}

class TranscriptLines : public ::testing::TestWithParam<JsonCase> {};

TEST_P(TranscriptLines, AreOneJsonObjectEach) {
  EXPECT_EQ(ToJsonLine(GetParam().record), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TranscriptLines,
    ::testing::Values(
        JsonCase{Window(TranscriptRecord::Kind::Show, true),
                 "{\"event\":\"show\",\"time_ms\":520,\"form\":\"FrmSenha\",\"caption\":\" "
                 "Senha\",\"modal\":true}"},
        JsonCase{Window(TranscriptRecord::Kind::Close, false),
                 "{\"event\":\"close\",\"time_ms\":520,\"form\":\"FrmSenha\",\"caption\":\" "
                 "Senha\"}"},
        JsonCase{Pointer(L"hourglass"),
                 "{\"event\":\"pointer\",\"time_ms\":1500,\"pointer\":\"hourglass\"}"},
        JsonCase{Refusal(),
                 "{\"event\":\"error\",\"time_ms\":0,\"form\":\"Form1\",\"answer\":\"type "
                 "a\\u0001\\tb\",\"reason\":\"no text box has the focus\"}"}));

}  // namespace
}  // namespace cofrix::forms
