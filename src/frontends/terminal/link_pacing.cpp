/*
 * Decides whether the next screen may be sent, from the caller's clock and answer counts.
 * ask_first starts the probe once; an answer moves it to kAnswers, while silence moves it to
 * kSilent, which only may_send notices. In kAnswers each screen written raises unanswered_, and
 * sending waits until answers bring it to zero.
 */
#include "frontends/terminal/link_pacing.h"

#include <algorithm>

namespace vel3::frontends {

void LinkPacing::ask_first(std::string& out, Clock::time_point now) {
  if (terminal_ != Terminal::kNotAsked)
    return;
  out += kQuestion;
  terminal_ = Terminal::kAsked;
  asked_ = now;
  unanswered_ = 1;
}

void LinkPacing::screen_written(std::string& out) {
  // Only counted, with no second question: the first count makes may_send hold the next screen.
  if (terminal_ == Terminal::kAsked)
    ++screens_while_asked_;
  if (terminal_ != Terminal::kAnswers)
    return;
  out += kQuestion;
  ++unanswered_;
}

void LinkPacing::answered(int count) {
  if (count <= 0)
    return;
  // Answers to nothing asked (an F3 key with modifiers reads the same) do
  // not count.
  unanswered_ = std::max(unanswered_ - count, 0);
  // A late answer also ends kSilent, so questions resume with the next screen.
  if (terminal_ == Terminal::kAsked || terminal_ == Terminal::kSilent)
    terminal_ = Terminal::kAnswers;
}

bool LinkPacing::may_send(Clock::time_point now) {
  // Comes first so that a probe exactly 1000 ms old lets this same call return true.
  give_up_when_due(now);
  switch (terminal_) {
    case Terminal::kAsked:
      return screens_while_asked_ == 0;
    case Terminal::kAnswers:
      return unanswered_ == 0;
    case Terminal::kNotAsked:
    case Terminal::kSilent:
      break;
  }
  return true;
}

bool LinkPacing::answers_due() const {
  return terminal_ == Terminal::kAnswers && unanswered_ > 0;
}

std::optional<LinkPacing::Clock::time_point> LinkPacing::probe_end() const {
  if (terminal_ != Terminal::kAsked)
    return std::nullopt;
  return asked_ + kProbeTime;
}

void LinkPacing::give_up_when_due(Clock::time_point now) {
  if (terminal_ == Terminal::kAsked && now - asked_ >= kProbeTime) {
    terminal_ = Terminal::kSilent;
    unanswered_ = 0;
  }
}

}  // namespace vel3::frontends
