#include <gtest/gtest.h>

#include "program_run.h"

namespace {

const std::string DIALOGUE_PROBE = CSMRI_TEST_BIN_DIR "/dialogue_probe";

std::string settled(const std::string& answers) {
    const program_run run = run_program(DIALOGUE_PROBE, answers);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t at = run.out.rfind("name=[");
    return at == std::string::npos ? run.out : run.out.substr(at);
}

const std::string defaults = "name=[n012.img] count=-4 ratio=0.01 last=10 h=8\n";

TEST(Dialogue, ShowsBannerPromptsWithDefaultsAndFinalLine) {
    const program_run run = run_program(DIALOGUE_PROBE, "");
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with(
        "\nテスト用プログラム\n\n  1．ファイル名  [n012.img] :  2．回数  [-4] :  3．閾値  [0.010000] :  4．a [1] :"))
        << run.out;
    EXPECT_NE(run.out.find("  9．f [6] : 10．g [7] : 11．h [8] : 12．i [10.000000] :\nname="), std::string::npos)
        << run.out;
}

struct answer_case {
    const char* answers;
    const char* expected;
};

void PrintTo(const answer_case& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.answers)); }

class DialogueAnswers : public testing::TestWithParam<answer_case> {};

TEST_P(DialogueAnswers, SettleAsTheLibraryRulesSay) { EXPECT_EQ(settled(GetParam().answers), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogueAnswers,
    testing::Values(answer_case{"\n\n\n\n\n\n\n\n\n\n\n\n", "name=[n012.img] count=-4 ratio=0.01 last=10 h=8\n"},
                    answer_case{"", "name=[n012.img] count=-4 ratio=0.01 last=10 h=8\n"},  // end of input keeps all
                    answer_case{"   \n   \n   \n", "name=[   ] count=0 ratio=0 last=10 h=8\n"},
                    answer_case{"a.img\n12abc\n1e-2\n", "name=[a.img] count=12 ratio=0.01 last=10 h=8\n"},
                    answer_case{"b\nabc\nxyz\n", "name=[b] count=0 ratio=0 last=10 h=8\n"},
                    answer_case{"c\n  -4\n-0.5\n", "name=[c] count=-4 ratio=-0.5 last=10 h=8\n"},
                    answer_case{"d\n99999999999\n\n", "name=[d] count=2147483647 ratio=0.01 last=10 h=8\n"},
                    answer_case{"d\n-99999999999\n\n", "name=[d] count=-2147483648 ratio=0.01 last=10 h=8\n"},
                    answer_case{"e.img\r\n7\r\n0.25\r\n\r\n", "name=[e.img] count=7 ratio=0.25 last=10 h=8\n"},
                    // An empty answer ended by "\r\n" keeps the default of each kind.
                    answer_case{"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
                                "name=[n012.img] count=-4 ratio=0.01 last=10 h=8\n"},
                    // Integers are read in base 10 with an optional sign; "0x" ends the digits.
                    answer_case{"g\n064\n", "name=[g] count=64 ratio=0.01 last=10 h=8\n"},
                    answer_case{"g\n0x40\n", "name=[g] count=0 ratio=0.01 last=10 h=8\n"},
                    answer_case{"g\n+64\n", "name=[g] count=64 ratio=0.01 last=10 h=8\n"},
                    answer_case{"f\n3", "name=[f] count=3 ratio=0.01 last=10 h=8\n"},  // last line without line end
                    answer_case{"\n\n\n\n\n\n\n\n\n\n\n2.5\n", "name=[n012.img] count=-4 ratio=0.01 last=2.5 h=8\n"}));

// How long a question may take to show: well under the test's time limit, so
// that a question left unflushed fails an assertion here, not as a timeout.
constexpr double QUESTION_WAIT = 10;

// A person at a terminal sees each question before answering it: the prompt,
// which ends no line, is flushed before the answer is read.
TEST(Dialogue, EachQuestionShowsBeforeItsAnswerIsRead) {
    program_session session(DIALOGUE_PROBE);
    ASSERT_TRUE(session.shows("\nテスト用プログラム\n\n  1．ファイル名  [n012.img] :", QUESTION_WAIT))
        << session.shown();
    ASSERT_TRUE(session.answer("x.img"));
    ASSERT_TRUE(session.shows("  2．回数  [-4] :", QUESTION_WAIT)) << session.shown();
    ASSERT_TRUE(session.answer("7"));
    const program_run run = session.finish();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("name=[x.img] count=7 ratio=0.01"), std::string::npos) << run.out;
}

// A program that ends after its first question fails the session's checks (its
// answer cannot be written, its output ends), and the answer written into its
// closed pipe does not end the test executable by SIGPIPE.
TEST(Dialogue, ASessionWhoseProgramEndedFailsItsChecks) {
    program_session session(CSMRI_TEST_BIN_DIR "/ends_after_question");
    ASSERT_TRUE(session.shows("  1．ファイル名  [n012.img] :", QUESTION_WAIT)) << session.shown();
    EXPECT_FALSE(session.answer("x.img"));
    EXPECT_FALSE(session.shows("  2．", QUESTION_WAIT));  // returns at the end of its output
    EXPECT_EQ(session.finish().status, 3);
}

TEST(Dialogue, TextOf49BytesFitsItsSlot) {
    const std::string text(49, 'x');
    EXPECT_EQ(settled(text + "\n"), "name=[" + text + "] count=-4 ratio=0.01 last=10 h=8\n");
}

TEST(Dialogue, LongerTextIsRefusedBeforeAnythingRuns) {
    const std::string text(50, 'y');
    const program_run run = run_program(DIALOGUE_PROBE, text + "\n5\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, " Error : text answer longer than 49 bytes [" + text + "].\n");
    EXPECT_EQ(run.out.find("name="), std::string::npos);
}

TEST(Dialogue, RestOfAnOverlongLineIsNotTheNextAnswer) {
    const std::string line = "a\n" + std::string(300, '7') + "\n0.5\n";
    EXPECT_EQ(settled(line), "name=[a] count=2147483647 ratio=0.5 last=10 h=8\n");
}

}  // namespace
