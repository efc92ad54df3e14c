#include <gtest/gtest.h>

#include <QString>
#include <set>

#include "app/HintWords.h"
#include "scene/HintText.h"
#include "scene/StepRules.h"

using scene::HintSwitches;
using scene::OnMove;
using scene::OnRightPress;
using scene::Phase;
using scene::StepNumber;

// The hints against the rules of the step machine: each (step, switches) has
// its own hint where the rules differ, and a hint speaks of the right button
// exactly where that button does something. The texts in both languages are
// in the table of the program's texts.

namespace {

// The hint's words at the phase with the switches, as the window shows them.
QString Words(Phase phase, HintSwitches switches)
{
    return app::HintWords(scene::HintText(phase, switches));
}

constexpr Phase kSteps[] = {Phase::Placing, Phase::Velocity, Phase::Acceleration, Phase::Family, Phase::FamilyDrawn,
                            Phase::Ready,   Phase::Running,  Phase::Stopping,     Phase{8},      Phase{1000}};

std::vector<HintSwitches> AllSwitches()
{
    std::vector<HintSwitches> all;
    for (bool speedUp : {false, true})
        for (bool ideal : {false, true})
            for (bool running : {false, true})
                all.push_back({{speedUp, ideal}, running});
    return all;
}

TEST(HintText, SpeaksOfTheRightButtonWhereItActs)
{
    for (Phase step : kSteps)
        for (const HintSwitches& s : AllSwitches()) {
            const QString hint = Words(step, s);
            SCOPED_TRACE(hint.toStdString());
            EXPECT_FALSE(hint.isEmpty());
            const bool acts = OnRightPress(step, s.steps).action != scene::PressAction::None;
            EXPECT_EQ(hint.contains(QStringLiteral("правая кнопка")), acts) << "step " << StepNumber(step);
        }
}

// The animation runs only from Running on; there the hint tells a pause
// from a run, and before it the timer changes nothing.
TEST(HintText, TellsAPauseFromARunWhereTheAnimationMayRun)
{
    for (Phase step : kSteps)
        for (const HintSwitches& s : AllSwitches()) {
            HintSwitches other = s;
            other.timerRunning = !s.timerRunning;
            const bool mayRun = StepNumber(step) >= StepNumber(Phase::Running);
            EXPECT_EQ(Words(step, s) != Words(step, other), mayRun) << "step " << StepNumber(step);
        }
}

// Where a move acts differently in the ideal and the viscous fluid, or with
// and without acceleration, so does the hint.
TEST(HintText, DiffersWhereTheMoveDoes)
{
    for (Phase step : kSteps)
        for (const HintSwitches& s : AllSwitches()) {
            for (int flip = 0; flip < 2; ++flip) {
                HintSwitches other = s;
                bool& changed = flip == 0 ? other.steps.speedUp : other.steps.idealFluid;
                changed = !changed;
                const scene::MoveRule a = OnMove(step, s.steps), b = OnMove(step, other.steps);
                const scene::PressRule pa = OnRightPress(step, s.steps), pb = OnRightPress(step, other.steps);
                if (a.action != b.action || pa.next != pb.next)
                    EXPECT_NE(Words(step, s), Words(step, other)) << "step " << StepNumber(step);
            }
        }
}

}  // namespace
