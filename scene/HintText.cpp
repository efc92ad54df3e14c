#include "scene/HintText.h"

#include <QCoreApplication>

namespace scene {

namespace {
// The texts' context in the translation catalogue.
struct HintWords {
    Q_DECLARE_TR_FUNCTIONS(HintText)
};

// The right button steps back from the family to the vector picked last.
QString BackFromFamily(bool speedUp)
{
    return speedUp ? HintWords::tr("Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова ускорение")
                   : HintWords::tr("Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова скорость");
}

// A click at Stopping before any move takes the mouse out of the dialogue
// until the program is started again: worth a warning.
QString Stopping(bool running)
{
    return running
        ? HintWords::tr("Сдвиньте мышь — остановить и начать заново; после щелчка мышь перестанет действовать")
        : HintWords::tr("Пауза: сдвиньте мышь — начать заново; после щелчка мышь перестанет действовать");
}
}  // namespace

QString HintText(Phase phase, HintSwitches switches)
{
    const bool speedUp = switches.steps.speedUp;
    const bool ideal = switches.steps.idealFluid;
    const bool running = switches.timerRunning;
    switch (phase) {
    case Phase::Placing: return HintWords::tr("Сдвиньте мышь — цилиндр следует за ней; щелчок — поставить цилиндр");
    case Phase::Velocity: return HintWords::tr("Сдвиньте мышь — вектор скорости; щелчок — закрепить скорость");
    case Phase::Acceleration:
        if (speedUp)
            return HintWords::tr(
                "Сдвиньте мышь — вектор ускорения; щелчок — закрепить ускорение; правая кнопка — снова скорость");
        return ideal
            ? HintWords::tr("Сдвиньте мышь — линии тока; правая кнопка — снова скорость")
            : HintWords::tr(
                  "Щелчок — дальше (в вязкой жидкости линии тока не рисуются); правая кнопка — снова скорость");
    case Phase::Family:
        return ideal ? HintWords::tr("Сдвиньте мышь — линии тока")
                     : HintWords::tr("Щелчок — дальше (в вязкой жидкости линии тока не рисуются)");
    case Phase::FamilyDrawn: return BackFromFamily(speedUp);
    case Phase::Ready: return HintWords::tr("Сдвиньте мышь — запустить движение");
    case Phase::Running:
        return running ? HintWords::tr("Движение: правая кнопка — пауза; щёлкните и сдвиньте мышь — остановить")
                       : HintWords::tr("Пауза: правая кнопка или пробел — продолжить; щёлкните и сдвиньте мышь или Esc — остановить");
    case Phase::Stopping: return Stopping(running);
    }
    // Past Stopping only clicks count, and they change nothing one can see;
    // Esc is the way out.
    return running ? HintWords::tr("Мышь больше не действует; Esc — остановить движение и начать новый опыт")
                   : HintWords::tr("Мышь больше не действует; Esc — начать новый опыт");
}

}  // namespace scene
