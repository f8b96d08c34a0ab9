#include "forms/Transcript.h"

#include <cmath>
#include <cstdio>

#include "platform/Text.h"

namespace cofrix::forms {

namespace {

std::string JsonString(const std::wstring& text) {
  std::string out = "\"";
  for (char c : platform::WideToUtf8(text)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

const char* EventName(TranscriptRecord::Kind kind) {
  switch (kind) {
    case TranscriptRecord::Kind::Show: return "show";
    case TranscriptRecord::Kind::Close: return "close";
    case TranscriptRecord::Kind::Message: return "message";
    case TranscriptRecord::Kind::Pointer: return "pointer";
    case TranscriptRecord::Kind::Error: return "error";
  }
  return "";
}

}  // namespace

std::string ToJsonLine(const TranscriptRecord& record) {
  std::string line = std::string("{\"event\":\"") + EventName(record.kind) + "\",\"time_ms\":" +
                     std::to_string(std::llround(record.seconds * 1000.0));
  auto field = [&](const char* name, const std::wstring& value) {
    line += std::string(",\"") + name + "\":" + JsonString(value);
  };
  switch (record.kind) {
    case TranscriptRecord::Kind::Show:
      field("form", record.form);
      field("caption", record.caption);
      line += std::string(",\"modal\":") + (record.modal ? "true" : "false");
      break;
    case TranscriptRecord::Kind::Close:
      field("form", record.form);
      field("caption", record.caption);
      break;
    case TranscriptRecord::Kind::Message:
      field("caption", record.caption);
      field("text", record.text);
      field("buttons", record.buttons);
      field("icon", record.icon);
      field("answer", record.answer);
      break;
    case TranscriptRecord::Kind::Pointer:
      field("pointer", record.pointer);
      break;
    case TranscriptRecord::Kind::Error:
      field("form", record.form);
      field("answer", record.answer);
      field("reason", record.reason);
      break;
  }
  return line + "}";
}

}  // namespace cofrix::forms
