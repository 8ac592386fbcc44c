/*
 * Checks that generated question banks follow the rules of each question type, and that a bank
 * written to an SQLite file holds every question with integer columns. Two helpers measure the
 * generated text: OptionCount splits a Tmnr on "|", and Characters counts its visible characters.
 * The first test scans a large seeded bank. The second checks that a seed reproduces the same bank
 * and that WriteBank replaces an existing file rather than adding to it.
 */
#include "bank_generator.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_support.h"

namespace {

using testing_support::QueryOne;

// Number of "|"-separated options in a Tmnr text.
int OptionCount(const std::string& tmnr) {
  // Starts at one because n separators make n + 1 options, so an empty text also counts as one
  // option.
  int n = 1;
  for (char c : tmnr) n += c == '|';
  return n;
}

// Characters of a UTF-8 text, leaving out "|", line breaks and full-width spaces.
int Characters(const std::string& text) {
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Continuation bytes (10xxxxxx) are skipped, so each multi-byte character counts once, at its
    // lead byte; "正确|错误" gives 4.
    if ((c & 0xC0) == 0x80 || c == '|' || c == '\r' || c == '\n') continue;
    // The full-width space takes three bytes: its lead byte is dropped here and its two
    // continuation bytes by the check above.
    if (text.compare(i, 3, "　") == 0) continue;
    ++n;
  }
  return n;
}

TEST(BankGenerator, QuestionsFollowTheRulesOfTheirType) {
  const std::vector<bank_generator::Question> questions = bank_generator::Generate(3000, 7);
  ASSERT_EQ(questions.size(), 3000u);
  std::set<int> types;
  int favourites = 0;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const bank_generator::Question& q = questions[i];
    SCOPED_TRACE(q.id);
    EXPECT_EQ(q.id, static_cast<int>(i) + 1);
    // Real banks: titles and a choice question's options together run 60 to 200 characters.
    EXPECT_GE(Characters(q.title), 60) << q.title;
    EXPECT_LE(Characters(q.title), 200) << q.title;
    types.insert(q.type);
    favourites += q.error;
    if (q.type == 2) {
      EXPECT_EQ(q.did, 2);
      EXPECT_EQ(q.tmnr, "正确|错误");
      EXPECT_TRUE(q.answer == "√" || q.answer == "×") << q.answer;
      continue;
    }
    ASSERT_GE(q.did, 2);
    ASSERT_LE(q.did, 6);
    EXPECT_EQ(OptionCount(q.tmnr), q.did);
    EXPECT_GE(Characters(q.tmnr), 60) << q.tmnr;
    EXPECT_LE(Characters(q.tmnr), 200) << q.tmnr;
    ASSERT_FALSE(q.answer.empty());
    EXPECT_EQ(q.answer.size() == 1, q.type == 0) << q.answer;
    for (std::size_t k = 0; k < q.answer.size(); ++k) {
      // With did 4 the letters A to D pass and E fails.
      EXPECT_LT(q.answer[k] - 'A', q.did);
      if (k) {
        EXPECT_LT(q.answer[k - 1], q.answer[k]);  // letters in order, none twice
      }
    }
  }
  EXPECT_EQ(types, (std::set<int>{0, 1, 2}));
  EXPECT_GT(favourites, 0);
  // At least one favourite, but fewer than 600, which is a fifth of the 3000 questions.
  EXPECT_LT(favourites, 3000 / 5);
}

TEST(BankGenerator, SameSeedSameBankAndTheFileHoldsIt) {
  const auto a = bank_generator::Generate(200, 3);
  const auto b = bank_generator::Generate(200, 3);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].title, b[i].title);
    EXPECT_EQ(a[i].answer, b[i].answer);
  }

  testing_support::TempDir dir;
  const std::string path = dir.File("题库.db");
  ASSERT_TRUE(bank_generator::WriteBank(path, "驾驶理论", a));
  EXPECT_EQ(QueryOne(path, "SELECT key FROM config WHERE name='name'"), "驾驶理论");
  EXPECT_EQ(QueryOne(path, "SELECT count(*) FROM KS_SJTK"), "200");
  // Ids start at 1, so row 57 holds element 56.
  EXPECT_EQ(QueryOne(path, "SELECT Title FROM KS_SJTK WHERE id=57"), a[56].title);
  EXPECT_EQ(QueryOne(path, "SELECT Answer FROM KS_SJTK WHERE id=200"), a[199].answer);
  // typeof shows that the three numeric fields are stored as integers rather than as text.
  EXPECT_EQ(QueryOne(path,
                     "SELECT typeof(did) || typeof(type) || typeof(error) FROM KS_SJTK "
                     "WHERE id=1"),
            "integerintegerinteger");
  // Writing again replaces the file instead of adding to it.
  ASSERT_TRUE(bank_generator::WriteBank(path, "驾驶理论", bank_generator::Generate(5)));
  EXPECT_EQ(QueryOne(path, "SELECT count(*) FROM KS_SJTK"), "5");
  // Without a title the config table holds no row.
  ASSERT_TRUE(bank_generator::WriteBank(path, "", bank_generator::Generate(1)));
  EXPECT_EQ(QueryOne(path, "SELECT count(*) FROM config"), "0");
}

}  // namespace
