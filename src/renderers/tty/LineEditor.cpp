#include "renderers/tty/LineEditor.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace cofrix::renderers::tty {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kInterrupt = '\x03';  // Ctrl-C where the terminal does not make it a signal
constexpr char kEndOfInput = '\x04';  // Ctrl-D
constexpr char kEraseLine = '\x15';   // Ctrl-U
constexpr char kDelete = '\x7f';
constexpr char kBackspace = '\b';
// How long the bytes of an arrow key may trail its Esc; a lone Esc is pressed by a person,
// who takes longer than this to press the next key.
constexpr int kSequenceMilliseconds = 40;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of the UTF-8 character that begins with this byte.
size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

size_t CountCharacters(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return !IsContinuation(static_cast<unsigned char>(byte));
  }));
}

}  // namespace

LineEditor::LineEditor(int input, int output, int interruption, std::function<double()> clock)
    : input_(input), output_(output), interruption_(interruption), clock_(std::move(clock)) {}

void LineEditor::Show(const std::string& text) {
  if (echoing_) Write(text);
}

void LineEditor::Write(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(output_, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

void LineEditor::Begin(std::string current, Echo echo, size_t maxCharacters, bool echoing) {
  line_ = std::move(current);
  characters_ = CountCharacters(line_);
  maxCharacters_ = maxCharacters;
  echo_ = echo;
  echoing_ = echoing;
  untouched_ = !line_.empty();
  Show(echo_ == Echo::Masked ? std::string(characters_, '*') : line_);
}

void LineEditor::EraseAll() {
  std::string erase;
  for (size_t i = 0; i < characters_; ++i) erase += "\b \b";
  Show(erase);
  line_.clear();
  characters_ = 0;
  untouched_ = false;
}

void LineEditor::EraseLast() {
  if (untouched_) {
    EraseAll();
    return;
  }
  if (line_.empty()) return;
  while (!line_.empty() && IsContinuation(static_cast<unsigned char>(line_.back()))) {
    line_.pop_back();
  }
  if (!line_.empty()) line_.pop_back();
  --characters_;
  Show("\b \b");
}

void LineEditor::Append(const std::string& character) {
  if (untouched_) EraseAll();
  if (maxCharacters_ > 0 && characters_ >= maxCharacters_) return;
  line_ += character;
  ++characters_;
  Show(echo_ == Echo::Masked ? std::string("*") : character);
}

LineEditor::Read LineEditor::ReadMore(std::optional<double> deadline) {
  while (true) {
    if (ended_) return Read::Ended;
    int timeout = -1;
    if (deadline) {
      timeout = std::max(0, static_cast<int>(std::ceil((*deadline - clock_()) * 1000)));
    }
    pollfd waiting[2] = {{input_, POLLIN, 0}, {interruption_, POLLIN, 0}};
    int ready = poll(waiting, interruption_ >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return Read::Deadline;
    if (ready < 0 || (interruption_ >= 0 && waiting[1].revents != 0)) {
      ended_ = true;
      return Read::Ended;
    }
    char chunk[256];
    ssize_t got = read(input_, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      // A script piped in may end its last line without a line end; a terminal that hung
      // up (an error, not an end) leaves nothing to take.
      ended_ = true;
      lastLineStands_ = got == 0;
      return Read::Ended;
    }
    pending_.append(chunk, static_cast<size_t>(got));
    return Read::Got;
  }
}

std::optional<size_t> LineEditor::SequenceLength() {
  auto waitBriefly = [this] {
    pollfd waiting{input_, POLLIN, 0};
    if (poll(&waiting, 1, kSequenceMilliseconds) != 1) return false;
    char chunk[64];
    ssize_t got = read(input_, chunk, sizeof chunk);
    if (got <= 0) return false;
    pending_.append(chunk, static_cast<size_t>(got));
    return true;
  };
  if (pending_.size() < 2 && !waitBriefly()) return std::nullopt;
  if (pending_[1] == 'O') {
    if (pending_.size() < 3) waitBriefly();
    return std::min<size_t>(3, pending_.size());
  }
  if (pending_[1] != '[') return std::nullopt;
  // A control sequence: parameters, then one final byte from '@' to '~'.
  for (size_t at = 2;; ++at) {
    if (at >= pending_.size() && !waitBriefly()) return pending_.size();
    if (pending_[at] >= '@' && pending_[at] <= '~') return at + 1;
  }
}

// Whatever ends the line ends it on the screen too, so that what follows starts on a line
// of its own, echoed or not.
Typed LineEditor::EndLine(Typed::Kind kind) {
  Write("\n");
  Typed typed{kind, kind == Typed::Kind::Ended ? std::string() : std::move(line_)};
  line_.clear();
  characters_ = 0;
  untouched_ = false;
  return typed;
}

Typed LineEditor::Continue(std::optional<double> deadline) {
  while (true) {
    if (pending_.empty()) {
      Read read = ReadMore(deadline);
      if (read == Read::Deadline) return {Typed::Kind::Deadline, {}};
      if (read == Read::Ended) {
        if (lastLineStands_ && !untouched_ && characters_ > 0) {
          lastLineStands_ = false;
          return EndLine(Typed::Kind::Line);
        }
        return {Typed::Kind::Ended, {}};
      }
      continue;
    }
    const char byte = pending_.front();
    if (byte == '\n' && afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      pending_.erase(0, 1);
      continue;
    }
    afterCarriageReturn_ = byte == '\r';
    if (byte == '\r' || byte == '\n') {
      pending_.erase(0, 1);
      return EndLine(Typed::Kind::Line);
    }
    if (byte == kEscape) {
      if (auto length = SequenceLength()) {
        pending_.erase(0, *length);
        continue;
      }
      pending_.erase(0, 1);
      return EndLine(Typed::Kind::Escape);
    }
    if (byte == kInterrupt || (byte == kEndOfInput && (untouched_ || characters_ == 0))) {
      pending_.erase(0, 1);
      ended_ = true;
      return EndLine(Typed::Kind::Ended);
    }
    if (byte == kDelete || byte == kBackspace) {
      pending_.erase(0, 1);
      EraseLast();
      continue;
    }
    if (byte == kEraseLine) {
      pending_.erase(0, 1);
      EraseAll();
      continue;
    }
    if (static_cast<unsigned char>(byte) < 0x20) {
      pending_.erase(0, 1);
      continue;
    }
    const size_t length = CharacterLength(static_cast<unsigned char>(byte));
    if (pending_.size() < length) {
      Read read = ReadMore(deadline);
      if (read == Read::Deadline) return {Typed::Kind::Deadline, {}};
      // A character cut short by the end of the input is no character.
      if (read == Read::Ended) pending_.clear();
      continue;
    }
    Append(pending_.substr(0, length));
    pending_.erase(0, length);
  }
}

}  // namespace cofrix::renderers::tty
