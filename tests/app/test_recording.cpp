// "Записать анимацию…": what the window shows, recorded from the first use to
// the second or to whatever else stops it, and saved as a GIF.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "app/MainWindow.h"
#include "app/PictureExport.h"
#include "platform/ErrorReport.h"
#include "tests/support/GifDecode.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/TestHelpers.h"

namespace {

using gif_test::Picture;

class Recording : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        f->FormActivate();
        f->RecordingClock = [this] { return now; };
        f->SaveAnimation = [this]() -> std::optional<QString> {
            ++asked;
            return answer;
        };
        platform::SetErrorSink([this](const std::u16string& text) { reports.push_back(text); });
    }
    void TearDown() override { platform::SetErrorSink(nullptr); }

    // A handler as the window runs it, a moment after the last; the picture
    // the window shows then, with its lines, if it is new.
    void Run(const std::function<void()>& handler, double after)
    {
        now += after;
        f->Handle(handler);
        const std::uint64_t generation = f->Area().Picture().Generation();
        if (generation == lastGeneration && f->I_L1->text() == line1 && f->I_L2->text() == line2)
            return;
        lastGeneration = generation;
        line1 = f->I_L1->text();
        line2 = f->I_L2->text();
        platform::TBitmap composed;
        app::ComposeExport(composed, f->Area(), line1, line2);
        Picture p(composed.Bits(), composed.Bits() + static_cast<std::size_t>(composed.Width()) * composed.Height());
        for (std::uint32_t& px : p)
            px &= 0xFFFFFFu;
        // The last picture of each grid point of 1/32 s is the one shown there.
        shown[static_cast<long long>(std::ceil((now - start) * 32 / 1000))] = p;
    }
    void Move(int x, int y, double after = 10) { Run([&] { f->ImageMouseMove(f->Image, x, y); }, after); }
    void Click(double after = 10) { Run([&] { f->ImageClick(f->Image); }, after); }
    void Tick() { Run([&] { f->TimerTimer(); }, 15.625); }
    void StartRun()
    {
        Move(200, 280);
        Click();
        Move(260, 270);
        Click();
        Move(262, 270);
        Click();
        Move(264, 270);
        ASSERT_EQ(program.Scene().Step, scene::Phase::Running);
    }

    ProgramUnderTest program;
    app::TForm1* const f = program.Form1;
    QTemporaryDir dir;
    double now = 1000;  // the clock does not start with the recording
    double start = 0;   // the moment the recording started
    int asked = 0;
    std::optional<QString> answer;
    std::vector<std::u16string> reports;
    std::uint64_t lastGeneration = 0;
    QString line1, line2;
    std::map<long long, Picture> shown;
};

TEST_F(Recording, KeepsWhatIsShownFromOneUseToTheNextAndSavesItAsAGif)
{
    const QString caption = f->windowTitle();
    answer = dir.filePath(QStringLiteral("run.gif"));
    start = now;
    f->MRecord->trigger();
    ASSERT_TRUE(f->Recording());
    EXPECT_EQ(f->windowTitle(), caption + QStringLiteral(" — запись"));
    shown.clear();
    lastGeneration = 0;
    Run([] {}, 0);
    StartRun();
    for (int i = 0; i < 40; ++i)
        Tick();
    Run([&] { f->ImageClick(f->MRecord); }, 15.625);
    EXPECT_FALSE(f->Recording());
    EXPECT_EQ(f->windowTitle(), caption);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(reports.empty());

    QFile file(*answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const gif_test::Decoded d = gif_test::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(d.width, 810);
    EXPECT_EQ(d.height, 570);
    EXPECT_TRUE(d.loops);
    ASSERT_EQ(d.frames.size(), shown.size());
    std::size_t i = 0;
    for (const auto& [slot, picture] : shown)
        EXPECT_TRUE(d.frames[i++] == picture) << "grid point " << slot;
    // The delays add up to the time recorded: each picture shows from the
    // grid point after its moment, and the last lasts one step at least.
    int total = 0;
    for (int delay : d.delays)
        total += delay;
    EXPECT_GE(total * 10.0, now - start);
    EXPECT_LE(total * 10.0, now - start + 2 * 31.25);
    // The frames show the lines: the speed written at (15, 15).
    EXPECT_NE(d.frames.back(), d.frames.front());
}

TEST_F(Recording, EachCauseStopsItAndOffersTheFile)
{
    const struct {
        const char* cause;
        std::function<void(Recording&)> stop;
    } causes[] = {
        {"the menu again", [](Recording& t) { t.f->MRecord->trigger(); }},
        {"Esc", [](Recording& t) { t.f->Handle([&] { t.f->Escape(); }); }},
        {"the stop of the run", [](Recording& t) {
             t.Click();        // the stop's click
             t.Move(300, 300);  // and the move that resets the run
         }},
        {"the time limit", [](Recording& t) {
             QTest::qWait(60);
             QCoreApplication::processEvents();
         }},
    };
    for (const auto& cause : causes) {
        SCOPED_TRACE(cause.cause);
        asked = 0;
        f->RecordingLimitMs = std::string(cause.cause) == "the time limit" ? 20 : 60000;
        StartRun();
        f->MRecord->trigger();
        ASSERT_TRUE(f->Recording());
        Tick();
        Tick();
        cause.stop(*this);
        EXPECT_FALSE(f->Recording());
        EXPECT_EQ(asked, 1);
        if (f->Recording())
            f->MRecord->trigger();
        f->Handle([&] { f->Escape(); });
    }
    // Cancelled every time: nothing written.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Recording, AFailedWriteIsReportedAndKeepsTheFileThatWasThere)
{
    // A folder that is not there: nothing made.
    answer = dir.filePath(QStringLiteral("missing/run.gif"));
    f->MRecord->trigger();
    Move(100, 100);
    f->Handle([&] { f->ImageClick(f->MRecord); });
    EXPECT_FALSE(f->Recording());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(QString::fromStdU16String(reports.front()), QStringLiteral("Cannot create file ") + *answer + u'.');
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // A write cut short: the old file stays as it was.
    answer = dir.filePath(QStringLiteral("old.gif"));
    const QByteArray old(50, 'o');
    {
        QFile file(*answer);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    f->MRecord->trigger();
    Move(150, 150);
    {
        const FileSizeLimit limit(100);  // the GIF needs more
        ASSERT_TRUE(limit.Ok());
        f->Handle([&] { f->ImageClick(f->MRecord); });
    }
    ASSERT_EQ(reports.size(), 2u);
    QFile kept(*answer);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.gif")});
}

}  // namespace
