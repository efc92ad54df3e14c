/*
 * Chooses what the user is told about the next pointer action, in two steps. HintText reduces the
 * phase and the three switches to one Hint, and HintWording turns that Hint into its Russian
 * catalogue entry. Neither keeps any state, so the result depends on the arguments alone. A new
 * Hint needs a branch that returns it in the first function and a case of its own in the second.
 */
#include "scene/HintText.h"

namespace scene {

Hint HintText(Phase phase, HintSwitches switches)
{
    const bool speedUp = switches.steps.speedUp;
    const bool ideal = switches.steps.idealFluid;
    const bool running = switches.timerRunning;
    switch (phase) {
    case Phase::Placing: return Hint::Placing;
    case Phase::Velocity: return Hint::Velocity;
    // Without speed-up no acceleration is picked, and the move that would drag it out passes on
    // instead. So speedUp false with ideal true gives UniformIdeal, which promises streamlines,
    // while a viscous fluid gives UniformViscous, which asks for a click.
    case Phase::Acceleration:
        if (speedUp)
            return Hint::Acceleration;
        return ideal ? Hint::UniformIdeal : Hint::UniformViscous;
    case Phase::Family: return ideal ? Hint::FamilyIdeal : Hint::FamilyViscous;
    // The right button steps back from the family to the vector picked last.
    case Phase::FamilyDrawn: return speedUp ? Hint::BackToAcceleration : Hint::BackToVelocity;
    case Phase::Ready: return Hint::Ready;
    case Phase::Running: return running ? Hint::Running : Hint::Paused;
    // A click at Stopping before any move takes the mouse out of the dialogue
    // until the program is started again: worth a warning.
    case Phase::Stopping: return running ? Hint::StoppingRunning : Hint::StoppingPaused;
    }
    // Past Stopping only clicks count, and they change nothing one can see;
    // Esc is the way out.
    return running ? Hint::MouseDoneRunning : Hint::MouseDoneStopped;
}

// Each enumerator returns from its own case and there is no default, so a compiler that checks
// enum switches can report a Hint left without words. The first argument of CATALOGUE_TEXT stays
// the same throughout, which keeps these entries together under one context.
platform::CatalogueText HintWording(Hint hint)
{
    switch (hint) {
    case Hint::Placing:
        return CATALOGUE_TEXT("HintText", "Сдвиньте мышь — цилиндр следует за ней; щелчок — поставить цилиндр");
    case Hint::Velocity:
        return CATALOGUE_TEXT("HintText", "Сдвиньте мышь — вектор скорости; щелчок — закрепить скорость");
    case Hint::Acceleration:
        return CATALOGUE_TEXT(
            "HintText",
            "Сдвиньте мышь — вектор ускорения; щелчок — закрепить ускорение; правая кнопка — снова скорость");
    case Hint::UniformIdeal:
        return CATALOGUE_TEXT("HintText", "Сдвиньте мышь — линии тока; правая кнопка — снова скорость");
    case Hint::UniformViscous:
        return CATALOGUE_TEXT(
            "HintText", "Щелчок — дальше (в вязкой жидкости линии тока не рисуются); правая кнопка — снова скорость");
    case Hint::FamilyIdeal: return CATALOGUE_TEXT("HintText", "Сдвиньте мышь — линии тока");
    case Hint::FamilyViscous:
        return CATALOGUE_TEXT("HintText", "Щелчок — дальше (в вязкой жидкости линии тока не рисуются)");
    case Hint::BackToAcceleration:
        return CATALOGUE_TEXT("HintText",
                              "Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова ускорение");
    case Hint::BackToVelocity:
        return CATALOGUE_TEXT("HintText",
                              "Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова скорость");
    case Hint::Ready: return CATALOGUE_TEXT("HintText", "Сдвиньте мышь — запустить движение");
    case Hint::Running:
        return CATALOGUE_TEXT("HintText", "Движение: правая кнопка — пауза; щёлкните и сдвиньте мышь — остановить");
    case Hint::Paused:
        return CATALOGUE_TEXT(
            "HintText", "Пауза: правая кнопка или пробел — продолжить; щёлкните и сдвиньте мышь или Esc — остановить");
    case Hint::StoppingRunning:
        return CATALOGUE_TEXT("HintText",
                              "Сдвиньте мышь — остановить и начать заново; после щелчка мышь перестанет действовать");
    case Hint::StoppingPaused:
        return CATALOGUE_TEXT("HintText",
                              "Пауза: сдвиньте мышь — начать заново; после щелчка мышь перестанет действовать");
    case Hint::MouseDoneRunning:
        return CATALOGUE_TEXT("HintText", "Мышь больше не действует; Esc — остановить движение и начать новый опыт");
    case Hint::MouseDoneStopped: return CATALOGUE_TEXT("HintText", "Мышь больше не действует; Esc — начать новый опыт");
    }
    // Reached just by a value outside the enumeration; it ends the function with a return on that
    // path too.
    return {"", ""};
}

}  // namespace scene
