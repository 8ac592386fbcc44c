/*
 * Builds reproducible banks of Chinese driving questions and writes them as SQLite files that stay
 * cached between runs. One std::mt19937, seeded once per Generate call, makes every choice.
 * MakeQuestion draws the type, the favourite flag, the scene, the options and the answer in a
 * fixed order. Lengthen pads each text with clauses to a drawn length of 60 to 200 characters.
 * WriteBank stores a question list in one transaction, and CachedFile writes into a
 * process-private name and then renames it into the cache folder, so CachedBank and
 * CachedBankFolder reuse any file already there.
 */
#include "bank_generator.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace bank_generator {
namespace {

// Pools for the scene "driver, in place, doing action". Adding or removing an entry changes which
// texts later draws produce, and so changes every generated bank.
const char* const kDrivers[] = {"驾驶人",       "机动车驾驶人", "驾驶员",    "大型客车驾驶人",
                                "摩托车驾驶人", "实习期驾驶人", "货车驾驶人"};
const char* const kPlaces[] = {"高速公路上", "城市道路上",     "没有中心线的道路上",
                               "隧道内",     "铁路道口",       "学校附近",
                               "山区弯道",   "雨天湿滑路面上", "交叉路口",
                               "人行横道前", "窄桥上",         "夜间无路灯的道路上"};
const char* const kActions[] = {"超车",
                                "会车",
                                "掉头",
                                "变更车道",
                                "临时停车",
                                "倒车",
                                "遇前方车辆缓慢行驶",
                                "遇行人横过道路",
                                "遇交通信号灯故障",
                                "遇大雾天气",
                                "遇救护车执行紧急任务",
                                "发生爆胎"};
const char* const kAsks[] = {"应当怎样做？", "下列做法正确的是？", "以下说法哪些是正确的？",
                             "正确的处置方法是什么？", "最安全的做法是？"};
const char* const kBehaviours[] = {"减速慢行，注意观察",
                                   "提前开启转向灯",
                                   "鸣喇叭催促前车让行",
                                   "紧急制动后迅速停车",
                                   "保持安全距离跟车行驶",
                                   "开启危险报警闪光灯",
                                   "靠右侧停车等待",
                                   "加速通过",
                                   "服从交通警察指挥",
                                   "停车让行",
                                   "借对向车道超越",
                                   "握稳方向盘，逐渐减速",
                                   "在确保安全的情况下通行",
                                   "连续变更两条车道",
                                   "开启远光灯提醒对方",
                                   "随意停放车辆",
                                   "按照规定车道行驶",
                                   "在路肩上行驶",
                                   "降低车速，开启雾灯和近光灯",
                                   "保持原车道低速通过"};
const char* const kFacts[] = {"这种做法是法律所允许的", "这样做可以有效避免事故的发生",
                              "应当承担全部责任",       "将被处以二百元罚款并记六分",
                              "可以不受限速的限制",     "必须在规定时间内完成审验",
                              "应当立即报警并保护现场", "不得在该路段停车上下乘客"};
// Clauses that lengthen a title to the size real banks have.
const char* const kCircumstances[] = {"前方车辆突然减速并开启右转向灯",
                                      "视线受到大型车辆遮挡",
                                      "路面有积水且能见度不足五十米",
                                      "后方车辆连续鸣喇叭并开启远光灯",
                                      "道路右侧有非机动车和行人通行",
                                      "同车道前车正在等待交通信号灯",
                                      "对向来车未按规定减速让行",
                                      "车辆仪表盘上的制动报警灯突然点亮",
                                      "道路两侧停放着大量车辆",
                                      "交通警察正在路口指挥交通",
                                      "车辆行驶速度已经超过每小时六十公里",
                                      "前方道路施工，只留一条车道通行"};
// Index k names option k, so a question has at most six options, which matches did's range of
// 2..6.
const char* const kLetters[] = {"A", "B", "C", "D", "E", "F"};

// Titles run 60 to 200 characters, a choice question's options as many together: the
// lengths of real banks.
constexpr int kShortestText = 60;
constexpr int kLongestText = 200;

template <std::size_t N>
const char* Pick(std::mt19937& rng, const char* const (&pool)[N]) {
  // Each call takes one value from the stream, so the order of Pick calls is part of what makes a
  // seed reproducible.
  return pool[rng() % N];
}

// The first `chars` characters of a UTF-8 text.
std::string FirstChars(const std::string& text, int chars) {
  // The byte length comes from each lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0
  // three, otherwise four. For "ab第c" with chars 3, i goes 1, 2, then 5 after the three-byte "第",
  // giving "ab第". A chars of 0 or less gives an empty string.
  std::size_t i = 0;
  for (; i < text.size() && chars > 0; --chars) {
    const auto c = static_cast<unsigned char>(text[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  }
  return text.substr(0, i);
}

int CharCount(const std::string& text) {
  int n = 0;
  // Every byte that is not a continuation byte (top bits 10) counts once, so the four bytes of
  // "第1" count 2.
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// `start` lengthened by clauses out of `pool`, each ending in "，", to exactly `chars`
// characters.
template <std::size_t N>
std::string Lengthen(std::mt19937& rng, std::string start, const char* const (&pool)[N],
                     int chars) {
  while (CharCount(start) < chars) start += std::string(Pick(rng, pool)) + "，";
  // Clauses are added until the text has at least `chars` characters, so the cut may end inside a
  // clause. If `start` is already longer, start itself is cut, and a chars of 0 or less gives an
  // empty text.
  return FirstChars(start, chars);
}

int TextLength(std::mt19937& rng) {
  // 60 + rng() % 141 gives 60..200 inclusive; a draw of 140 gives 200.
  return kShortestText + static_cast<int>(rng() % (kLongestText - kShortestText + 1));
}

// The odd layout a hand-typed bank carries: a line break or a full-width space now and then.
std::string Rough(std::mt19937& rng, std::string text) {
  // One draw of 0..39. A 0 (1 in 40) appends CRLF and a 1 prefixes a full-width space, so a rough
  // title is two or one characters longer than the length asked for.
  const unsigned r = rng() % 40;
  if (r == 0) return text + "\r\n";
  if (r == 1) return "　" + text;
  return text;
}

Question MakeQuestion(std::mt19937& rng, int id) {
  Question q;
  q.id = id;
  // Each type is drawn with equal chance, and about one question in 20 is marked a favourite.
  q.type = static_cast<int>(rng() % 3);
  q.error = rng() % 20 == 0 ? 1 : 0;
  std::string scene =
      std::string(Pick(rng, kDrivers)) + "在" + Pick(rng, kPlaces) + Pick(rng, kActions) + "时，";
  // True/false: the scene plus clauses fill the drawn length minus the claim, so before Rough the
  // title has exactly that length. The two options are fixed.
  if (q.type == 2) {
    q.did = 2;
    const std::string claim =
        std::string(rng() % 2 ? Pick(rng, kBehaviours) : Pick(rng, kFacts)) + "。";
    q.title = Rough(
        rng, Lengthen(rng, scene, kCircumstances, TextLength(rng) - CharCount(claim)) + claim);
    q.tmnr = "正确|错误";
    q.answer = rng() % 2 ? "√" : "×";
    return q;
  }
  q.did = 2 + static_cast<int>(rng() % 5);  // 2..6 options
  // With only two options, the mask loop below could end only with both bits set, so every such
  // answer would be "AB".
  if (q.type == 1 && q.did < 3) q.did = 3;
  const std::string ask = Pick(rng, kAsks);
  q.title =
      Rough(rng, Lengthen(rng, scene, kCircumstances, TextLength(rng) - CharCount(ask)) + ask);
  // The options share the length; the first ones take what does not divide evenly.
  const int options = TextLength(rng);
  for (int k = 0; k < q.did; ++k) {
    if (k) q.tmnr += "|";
    // Example: options 103 and did 4 give 103/4 = 25 with remainder 3. Options 0 to 2 get 26
    // characters and option 3 gets 25, which totals 103.
    const int chars = options / q.did + (k < options % q.did ? 1 : 0);
    q.tmnr += Lengthen(rng, std::string(), kBehaviours, chars);
  }
  if (q.type == 0) {
    // One letter among the first did letters; did 3 gives A, B or C.
    q.answer = kLetters[rng() % static_cast<unsigned>(q.did)];
  } else {
    // At least two letters, always in order.
    unsigned mask = 0;
    while (__builtin_popcount(mask) < 2) mask |= 1u << (rng() % static_cast<unsigned>(q.did));
    // Bits are read from 0 upward, so mask 0b101 gives "AC" in whatever order the bits were set.
    // The while loop may draw a bit that is already set and repeats until a second bit lands.
    for (int k = 0; k < q.did; ++k)
      if (mask & (1u << k)) q.answer += kLetters[k];
  }
  return q;
}

bool Run(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

std::vector<Question> Generate(int n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Question> out;
  // An n of zero or less reserves nothing and the loop adds nothing, giving an empty list.
  out.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 1; i <= n; ++i) out.push_back(MakeQuestion(rng, i));
  return out;
}

bool WriteBank(const std::string& path, const std::string& title,
               const std::vector<Question>& questions) {
  // An older file is removed first so that the tables are created fresh. The result is ignored
  // when no file exists.
  std::remove(path.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;
  }
  // Each step runs only if every step before it succeeded; after the first failure the rest are
  // skipped and ok stays false.
  bool ok = Run(db, "BEGIN") && Run(db, "CREATE TABLE config (name TEXT, key TEXT)") &&
            Run(db,
                "CREATE TABLE KS_SJTK (id INTEGER PRIMARY KEY, Title TEXT, Tmnr TEXT, "
                "Answer TEXT, did INTEGER, type INTEGER, error INTEGER)");
  if (!title.empty()) {
    sqlite3_stmt* config = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db, "INSERT INTO config VALUES ('name', ?)", -1, &config, nullptr) ==
             SQLITE_OK &&
         sqlite3_bind_text(config, 1, title.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(config) == SQLITE_DONE;
    sqlite3_finalize(config);
  }
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO KS_SJTK VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &insert,
                                nullptr) == SQLITE_OK;
  for (const Question& q : questions) {
    if (!ok) break;
    sqlite3_bind_int(insert, 1, q.id);
    // SQLITE_STATIC is enough because each string lives in `questions` past the step and reset
    // that use it.
    sqlite3_bind_text(insert, 2, q.title.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, q.tmnr.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, q.answer.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 5, q.did);
    sqlite3_bind_int(insert, 6, q.type);
    sqlite3_bind_int(insert, 7, q.error);
    // Reset readies the statement for the next question's binds. A failed step or reset ends the
    // loop at the next pass.
    ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
  }
  sqlite3_finalize(insert);
  ok = ok && Run(db, "COMMIT");
  // Close runs even after a failure, and its result joins ok, so a failed close also removes the
  // file.
  ok = sqlite3_close_v2(db) == SQLITE_OK && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

std::string CacheFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // The suffix names the generator's output: change it whenever Generate changes, so that
  // no run measures banks of an older shape.
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/exam-bench-banks-v2";
  // The result is not checked, so a folder that already exists is simply reused.
  mkdir(folder.c_str(), 0755);
  return folder;
}

namespace {

// Generates into a private name and renames, so a run that stops half-way leaves no broken
// bank for the next run to trust.
std::string CachedFile(const std::string& path, int n, std::uint32_t seed,
                       const std::string& title) {
  struct stat st;
  // An existing file is taken as complete without being read; the rename below keeps half-written
  // banks from ever taking this name.
  if (stat(path.c_str(), &st) == 0) return path;
  // The pid suffix keeps two processes that generate the same bank from writing to one part file.
  const std::string part = path + ".part" + std::to_string(getpid());
  if (!WriteBank(part, title, Generate(n, seed)) || std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    // An empty path tells callers the bank could not be made.
    return {};
  }
  return path;
}

}  // namespace

std::string CachedBank(int n) {
  // Seed 1 for every single bank, so a given n always yields the same file; the title records n.
  return CachedFile(CacheFolder() + "/bank-" + std::to_string(n) + ".db", n, 1,
                    "模拟考试题库（" + std::to_string(n) + "题）");
}

std::string CachedBankFolder(int files, int questions) {
  const std::string folder =
      CacheFolder() + "/folder-" + std::to_string(files) + "x" + std::to_string(questions);
  mkdir(folder.c_str(), 0755);
  for (int i = 1; i <= files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/bank%03d.db", i);
    // Each file is seeded with its index, so the banks in one folder differ. The first failure
    // ends the loop with an empty result.
    if (CachedFile(folder + name, questions, static_cast<std::uint32_t>(i),
                   "科目" + std::to_string(i) + "理论考试")
            .empty())
      return {};
  }
  return folder;
}

}  // namespace bank_generator
