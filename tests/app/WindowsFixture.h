#pragma once

// The real windows of one test, made afresh as the program makes them and
// shown on the offscreen platform, with the helpers the window tests share.

#include <gtest/gtest.h>

#include "tests/support/TestHelpers.h"

#include "tests/support/TextFit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "render/ImageSize.h"
#include "scene/SettingsTable.h"
#include "settings/SettingsDialog.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/PixelCount.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Reports.h"
#include "tests/support/StartAnimation.h"
#include "tests/support/Strings.h"

inline QColor Rgb(platform::TColor c)
{
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

// Where a control sits in its parent's client area.
inline QPoint ClientPos(const QWidget* w)
{
    if (const auto* panel = dynamic_cast<const widgets::TPanel*>(w->parentWidget()))
        return w->pos() - panel->ClientOrigin();
    return w->pos();
}

inline platform::TColor PixelOf(QWidget* w, QPoint p)
{
    const QImage shot = w->grab().toImage();
    return platform::FromPixel(shot.pixel(p));
}

class Windows : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        platform::SetErrorSink([](const std::u16string& text) { Reports().append(Q(text)); });
        qApp->setQuitOnLastWindowClosed(false);
    }

    static void TearDownTestSuite() { platform::SetErrorSink({}); }

protected:
    void SetUp() override
    {
        platform::SetDecimalSeparator(u'.');
        Reports().clear();
        program_ = std::make_unique<ProgramUnderTest>();
        Form1 = program_->Form1;
        Form2 = program_->Form2;
        Form2->ColorDialog = [](platform::TColor) -> std::optional<platform::TColor> {
            ADD_FAILURE() << "the colour picker ran";
            return std::nullopt;
        };
        Form1->SavePicture = []() -> std::optional<QString> {
            ADD_FAILURE() << "the save dialog ran";
            return std::nullopt;
        };
        ASSERT_TRUE(program_->Show());
    }

    void TearDown() override
    {
        EXPECT_FALSE(Form2->isVisible());
        program_.reset();
    }

    std::unique_ptr<ProgramUnderTest> program_;
    // The windows and the scene of the program of this test.
    app::TForm1* Form1 = nullptr;
    settings::TForm2* Form2 = nullptr;
    scene::SceneState& Scene() { return program_->Scene(); }

    QWindow* Window() { return Form1->windowHandle(); }
    // A point of the drawing area, or of the client area, in window coordinates.
    QPoint InImage(int x, int y) { return Form1->Image->mapTo(Form1, QPoint(x, y)); }
    QPoint InClient(int x, int y) { return Form1->Client->mapTo(Form1, QPoint(x, y)); }

    // Accepts the dialog; invalid sizes or divisor are first put right so
    // that a failed test cannot leave it open.
    void ForceAccept()
    {
        for (QLineEdit* edit : {Form2->Edit_Height, Form2->Edit_Width, Form2->Edit_Divisor}) {
            bool ok = false;
            edit->text().toInt(&ok);
            if (!ok)
                edit->setText("20");
        }
        Form2->SaveSetting->click();
    }

    // Runs open, which is to show the dialog modally, and whileOpen from the
    // dialog's own loop; the dialog is accepted afterwards if still open.
    void WhileDialogOpen(const std::function<void()>& open, const std::function<void()>& whileOpen)
    {
        bool ran = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ran = true;
            if (!Form2->isVisible()) {
                ADD_FAILURE() << "the dialog is not open";
                return;
            }
            whileOpen();
            if (Form2->isVisible())
                ForceAccept();
        });
        timer.start(0);
        open();
        timer.stop();
        EXPECT_TRUE(ran) << "the dialog never opened";
        EXPECT_FALSE(Form2->isVisible());
    }

    void Choose(QAction* item, const std::function<void()>& whileOpen)
    {
        WhileDialogOpen([item] { item->trigger(); }, whileOpen);
    }

    void Accept() { QTest::mouseClick(Form2->SaveSetting, Qt::LeftButton); }

    // The step machine driven through the window up to the running animation:
    // the cylinder at (200, 300), the velocity (15, 0), fast enough for the
    // family to reach out of the cylinder.
    void StartAnimation()
    {
        const PointerScript pointer{
            [this](QPoint p) { QTest::mouseMove(Window(), InImage(p.x(), p.y())); },
            [this](QPoint p) { QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(p.x(), p.y())); }};
        ASSERT_NO_FATAL_FAILURE(StartAnimationBy(pointer, {200, 300}, {500, 300}, Scene(), *Form1));
    }
};

struct Placement {
    const char* name;
    QWidget* widget;
    QWidget* parent;
    QRect geometry;  // in the parent's client area; a width of -1 is not checked
    bool sizesToText = false;  // the width is the least one
};

inline void ExpectPlacements(const std::vector<Placement>& table)
{
    for (const Placement& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->parentWidget(), row.parent);
        EXPECT_EQ(ClientPos(row.widget), row.geometry.topLeft());
        if (row.sizesToText) {
            EXPECT_GE(row.widget->width(), row.geometry.width());
            EXPECT_LE(row.widget->width(), row.geometry.width() + 4);
        } else if (row.geometry.width() >= 0) {
            EXPECT_EQ(row.widget->width(), row.geometry.width());
        }
        EXPECT_EQ(row.widget->height(), row.geometry.height());
    }
}
