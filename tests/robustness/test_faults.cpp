// Faults from outside while the program runs: saves that the file system
// refuses, and a number of streamlines that is no number while the animation
// runs behind the open dialog. Each gives one clear report and loses nothing.

#include "tests/robustness/RealWindows.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Strings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <linux/capability.h>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using platform::SetErrorSink;
using scene::Phase;

using namespace robustness;

namespace {

// The animation running as a user starts it: the cylinder at (100, 300),
// 5 pixels a tick to the right, a few ticks delivered.
void StartAnimation()
{
    const PointerScript pointer{[](QPoint p) { Move(p.x(), p.y()); }, [](QPoint) { Click(); }};
    ASSERT_NO_FATAL_FAILURE(StartAnimationBy(pointer, {100, 300}, {200, 300}, Program().Scene(), *Program().Form1));
    ASSERT_EQ(DeliverTicks(4), 4);
    ASSERT_FALSE(Program().Form1->I_L1->text().isEmpty());
}

// The superuser writes anywhere; these take that away from the calling
// thread (which is the one that saves) while they live.
class WithoutOverride {
public:
    WithoutOverride()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutOverride()
    {
        if (lowered_)
            syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

const QByteArray kOldFile(3000, 'o');

void WriteOldFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(kOldFile), kOldFile.size());
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// One way for the file system to refuse the save: it prepares the folder and
// gives the path, then holds the fault for the save itself.
struct Refusal {
    const char* name;
    std::function<QString(const QString& folder)> prepare;
    std::function<std::shared_ptr<void>(const QString& folder)> hold;
    std::function<QString(const QString& path)> report;
    bool oldFile;  // a file of that name was there before
    // Where the save goes once the fault is gone.
    std::function<QString(const QString& path)> retry = [](const QString& path) { return path; };
};

// A new file can be made in the folder: the fault of an unwritable folder is
// not in force for this process.
bool TakesNewFiles(const QString& folder)
{
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

QString CannotCreate(const QString& path)
{
    return QStringLiteral("Cannot create file ") + path + u'.';
}

const std::vector<Refusal> kRefusals{
    {"UnwritableFolder",
     [](const QString& folder) {
         const QString path = folder + QStringLiteral("/kept.bmp");
         WriteOldFile(path);
         return path;
     },
     [](const QString& folder) -> std::shared_ptr<void> {
         chmod(QFile::encodeName(folder).constData(), 0555);
         auto lowered = std::make_shared<WithoutOverride>();
         return std::shared_ptr<void>(lowered.get(), [lowered, folder](void*) mutable {
             lowered.reset();
             chmod(QFile::encodeName(folder).constData(), 0755);
         });
     },
     CannotCreate, true},
    {"NameLongerThanTheFileSystemTakes",
     [](const QString& folder) { return folder + u'/' + QString(300, u'n') + QStringLiteral(".bmp"); },
     [](const QString&) { return std::shared_ptr<void>(); }, CannotCreate, false,
     [](const QString& path) { return QFileInfo(path).path() + QStringLiteral("/short.bmp"); }},
    {"WriteFailsPartWay",
     [](const QString& folder) {
         const QString path = folder + QStringLiteral("/kept.bmp");
         WriteOldFile(path);
         return path;
     },
     [](const QString&) -> std::shared_ptr<void> {
         auto limit = std::make_shared<FileSizeLimit>(64 * 1024);
         EXPECT_TRUE(limit->Ok());
         return limit;
     },
     [](const QString&) { return QStringLiteral("Stream write error."); }, true},
};

class SaveRefused : public ::testing::TestWithParam<Refusal> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FreshProgram();
    }
    void TearDown() override { Program().Form1->Timer->SetEnabled(false); }

    QTemporaryDir dir;
};

TEST_P(SaveRefused, OneReportAndNothingLost)
{
    const Refusal& refusal = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartAnimation());
    const QString path = refusal.prepare(dir.path());
    const QStringList filesBefore = FilesIn(dir.path());
    const QImage shown = Picture().copy();
    const double time = Program().Scene().Time;
    Reports().clear();
    {
        const std::shared_ptr<void> fault = refusal.hold(dir.path());
        if (std::string(refusal.name) == "UnwritableFolder" && TakesNewFiles(dir.path()))
            GTEST_SKIP() << "this process writes into the folder all the same";
        SaveThroughMenu(path);
    }

    EXPECT_EQ(Reports(), QStringList{refusal.report(path)});
    EXPECT_EQ(FilesIn(dir.path()), filesBefore) << "a file was left or removed";
    if (refusal.oldFile) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), kOldFile) << "the old file was touched";
    }
    // The buffer keeps the composed picture: the picture with the first line
    // written over it, and nothing else changed.
    const QImage composed = Rgb32(PixelsOf(Program().Scene().ExportBuffer));
    ASSERT_EQ(composed.size(), shown.size());
    int inLine = 0, elsewhere = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((composed.pixel(x, y) & 0xFFFFFFu) != (shown.pixel(x, y) & 0xFFFFFFu))
                ++(y >= 15 && y < 30 && x >= 15 ? inLine : elsewhere);
    EXPECT_GT(inLine, 0) << "no text in the buffer";
    EXPECT_EQ(elsewhere, 0);
    // The drawing area and the animation are as they were.
    EXPECT_EQ(Picture(), shown);
    EXPECT_EQ(Program().Scene().Time, time);
    EXPECT_EQ(Program().Scene().Step, Phase::Running);
    EXPECT_TRUE(Program().Form1->Timer->Enabled());

    // With the fault gone the save goes through, replacing any old file.
    Reports().clear();
    const QString retry = refusal.retry(path);
    SaveThroughMenu(retry);
    EXPECT_TRUE(Reports().isEmpty()) << Reports().join('\n').toStdString();
    EXPECT_TRUE(SavedAsComposed(retry));
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveRefused, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// ---- a failing tick behind the open dialog --------------------------------------

class FailingTicks : public ::testing::Test {
protected:
    void SetUp() override { FreshProgram(); }
    void TearDown() override
    {
        Program().Form1->Timer->SetEnabled(false);
        SetErrorSink([](const std::u16string& text) { Reports().append(Q(text)); });
    }
};

// The message box as the program shows it: a modal loop of its own, run
// from within the failing tick, which the user closes a moment later.
void ShowLikeTheMessageBox(const std::u16string& text)
{
    Reports().append(Q(text));
    QEventLoop box;
    QTimer::singleShot(30, &box, &QEventLoop::quit);
    box.exec();
}

TEST_F(FailingTicks, NumberOfLinesThatIsNoNumberIsReportedOncePerRun)
{
    Program().Form2->Edit_Gustota->setText("5");
    ASSERT_NO_FATAL_FAILURE(StartAnimation());
    SetErrorSink(ShowLikeTheMessageBox);
    const QString notANumber = QStringLiteral("'x' is not a valid floating point value.");

    WithDialog(Program().Form1->MPerfectLiquid, [&] {
        QLineEdit* lines = Program().Form2->Edit_NumLines;
        ASSERT_TRUE(Program().Form1->Timer->Enabled());
        lines->selectAll();
        QTest::keyClicks(lines, "x");
        ASSERT_EQ(lines->text(), "x");

        const double typed = Program().Scene().Time;
        ASSERT_TRUE(Until([&] { return Program().Scene().Time >= typed + 30; })) << "the ticks stopped";
        EXPECT_EQ(Reports(), QStringList{notANumber});
        EXPECT_TRUE(Program().Form1->Timer->Enabled());
        EXPECT_EQ(Program().Scene().Step, Phase::Running);

        // Mended, the ticks draw the family again.
        lines->selectAll();
        QTest::keyClicks(lines, "80");
        const double mended = Program().Scene().Time;
        ASSERT_TRUE(Until([&] { return Program().Scene().Time >= mended + 3; }));
        EXPECT_GT(CountPixels(Picture(), platform::clBlue), 0) << "no streamlines after mending";
        EXPECT_EQ(Reports().size(), 1);

        // A new run of failures is a new report.
        lines->selectAll();
        QTest::keyClicks(lines, "x");
        const double again = Program().Scene().Time;
        ASSERT_TRUE(Until([&] { return Program().Scene().Time >= again + 20; }));
        EXPECT_EQ(Reports(), (QStringList{notANumber, notANumber}));

        lines->selectAll();
        QTest::keyClicks(lines, "80");
        PressAccept();
    });
    EXPECT_EQ(Reports().size(), 2);
    EXPECT_EQ(Program().Form2->Edit_NumLines->text(), "80");
    EXPECT_EQ(Program().Scene().Step, Phase::Running);
    EXPECT_TRUE(Program().Form1->Timer->Enabled());
    const QPoint centre = CylinderNow();
    EXPECT_TRUE(ColourNear(centre.x(), centre.y(), platform::clRed)) << "the cylinder is not where the motion puts it";
}

[[maybe_unused]] const auto* const windows = ::testing::AddGlobalTestEnvironment(new RealWindows);

}  // namespace
