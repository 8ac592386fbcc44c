// The regular-expression matcher over large subjects with a match at almost every
// character: global matching, replacing every match, and reading every match's position.
// Each should grow linearly with the subject.
#include <benchmark/benchmark.h>

#include <string>

#include "database/regex_matcher.h"
#include "platform/core/text.h"

namespace {

// About `kilobytes` KB of GBK text: Chinese and ASCII characters, digits and line breaks.
std::string Subject(int kilobytes) {
  const std::string line =
      platform::Gbk("第12题：驾驶机动车在道路上行驶，车速不得超过60公里。\r\n");
  const std::size_t size = static_cast<std::size_t>(kilobytes) * 1024;
  std::string subject;
  subject.reserve(size + line.size());
  while (subject.size() < size) subject += line;
  return subject;
}

// An empty match at every character that is not a digit, a match for every run of digits.
constexpr char kPattern[] = "(\\d*)";

void BM_RegexGlobal(benchmark::State& state) {
  const std::string subject = Subject(static_cast<int>(state.range(0)));
  int matches = 0;
  for (auto _ : state) {
    db::RegexMatcher m;
    m.Execute(kPattern, subject);
    matches = m.MatchCount();
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = matches;
}
BENCHMARK(BM_RegexGlobal)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_RegexReplace(benchmark::State& state) {
  const std::string subject = Subject(static_cast<int>(state.range(0)));
  db::RegexMatcher m;
  m.Execute(kPattern, subject);
  for (auto _ : state) {
    std::string replaced = m.Replace("<$1>");
    benchmark::DoNotOptimize(replaced);
  }
  state.counters["matches"] = m.MatchCount();
}
BENCHMARK(BM_RegexReplace)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_RegexPositions(benchmark::State& state) {
  const std::string subject = Subject(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh matcher each time: the positions are worked out from nothing.
    state.PauseTiming();
    db::RegexMatcher m;
    m.Execute(kPattern, subject);
    state.ResumeTiming();
    long long sum = 0;
    for (int i = 1; i <= m.MatchCount(); ++i) {
      int position = 0;
      m.MatchText(i, &position);
      sum += position;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RegexPositions)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
