#include "app/HintWords.h"

#include <QCoreApplication>

namespace app {

namespace {
// The texts' context in the translation catalogue.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(HintText)
};
}  // namespace

QString HintWords(scene::Hint hint)
{
    using scene::Hint;
    switch (hint) {
    case Hint::Placing: return Words::tr("Сдвиньте мышь — цилиндр следует за ней; щелчок — поставить цилиндр");
    case Hint::Velocity: return Words::tr("Сдвиньте мышь — вектор скорости; щелчок — закрепить скорость");
    case Hint::Acceleration:
        return Words::tr(
            "Сдвиньте мышь — вектор ускорения; щелчок — закрепить ускорение; правая кнопка — снова скорость");
    case Hint::UniformIdeal: return Words::tr("Сдвиньте мышь — линии тока; правая кнопка — снова скорость");
    case Hint::UniformViscous:
        return Words::tr("Щелчок — дальше (в вязкой жидкости линии тока не рисуются); правая кнопка — снова скорость");
    case Hint::FamilyIdeal: return Words::tr("Сдвиньте мышь — линии тока");
    case Hint::FamilyViscous: return Words::tr("Щелчок — дальше (в вязкой жидкости линии тока не рисуются)");
    case Hint::BackToAcceleration:
        return Words::tr("Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова ускорение");
    case Hint::BackToVelocity:
        return Words::tr("Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова скорость");
    case Hint::Ready: return Words::tr("Сдвиньте мышь — запустить движение");
    case Hint::Running: return Words::tr("Движение: правая кнопка — пауза; щёлкните и сдвиньте мышь — остановить");
    case Hint::Paused:
        return Words::tr("Пауза: правая кнопка или пробел — продолжить; щёлкните и сдвиньте мышь или Esc — остановить");
    case Hint::StoppingRunning:
        return Words::tr("Сдвиньте мышь — остановить и начать заново; после щелчка мышь перестанет действовать");
    case Hint::StoppingPaused:
        return Words::tr("Пауза: сдвиньте мышь — начать заново; после щелчка мышь перестанет действовать");
    case Hint::MouseDoneRunning:
        return Words::tr("Мышь больше не действует; Esc — остановить движение и начать новый опыт");
    case Hint::MouseDoneStopped: return Words::tr("Мышь больше не действует; Esc — начать новый опыт");
    }
    return {};
}

}  // namespace app
