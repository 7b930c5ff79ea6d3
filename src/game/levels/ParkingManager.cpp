/*
 * Runs a parking level up to its finish or failure. `Start` launches a routine that prepares the
 * countdown; `Update` then holds a deadline open until all sensors agree, counts down to it and
 * calls `FinishStep`, which pays the award, saves the results and shows the finish menu. Beside
 * this, `TimeDown` drains `minutes` and `seconds` and leads to `TimeFailed`. Obstacles act from
 * outside through `CollisionCount` and `Remove`.
 */
#include "game/levels/ParkingManager.h"

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Format.h"
#include "game/levels/LevelRules.h"
#include "game/state/SavedKeys.h"
#include "kit/TagsAndLayers.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace game {

namespace {

constexpr engine::Color kParked{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kNotParked{1.0f, 1.0f, 1.0f, 1.0f};
/// The set-up routine's pause before it ends.
constexpr float kStartPause = 0.03f;

// References that lead to no object are skipped, so callers can pass menus and stars without
// checking them first.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

void Paint(const engine::Ref<engine::MeshRenderer>& renderer, const engine::Color& color) {
    if (engine::MeshRenderer* live = renderer.Get()) {
        if (auto material = live->material()) {
            material->SetColor(color);
        }
    }
}

void MakePlayerKinematic(engine::Engine& engine) {
    if (engine::GameObject* car = engine.FindWithTag(kit::tag::kPlayer)) {
        if (auto* body = car->GetComponent<engine::Rigidbody>()) {
            body->SetIsKinematic(true);
        }
    }
}

} // namespace

// Gives null both when no object carries the tag and when the tagged object lacks the component,
// so callers must check the result.
ParkingManager* FindParkingManager(engine::Engine& engine) {
    engine::GameObject* holder = engine.FindWithTag(ParkingManager::kTag);
    return holder != nullptr ? holder->GetComponent<ParkingManager>() : nullptr;
}

void ParkingManager::Start() {
    StartCoroutine(StartUp());
}

engine::Routine ParkingManager::StartUp() {
    SetActive(TimeDownMenu, timeLimit);
    // A first deadline for the parking hold; `Update` pushes it on for as long as the car is not
    // parked.
    endTime = engine().time().time() + kParkSeconds;
    ShowCountdown("3");
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->SetSpatialBlend(0.0f);
    source->SetPlayOnAwake(false);
    source->SetLoop(false);
    // `PlayOnOwnSource` plays through this reference and stays silent until it is set.
    As = source;
    co_await engine::WaitForSeconds(kStartPause);
}

void ParkingManager::Update() {
    if (!FinisheD) {
        const float now = engine().time().time();
        if (AllSensors()) {
            isFinish = true;
            Paint(ParkRenderer, kParked);
            if (canLoadinnn) {
                SetActive(TimerCountMen, true);
                if (engine::Text* label = CountDownText.Get()) {
                    label->gameObject().SetActive(true);
                }
            }
            // The time left is held within 0 and `kParkSeconds` before the cast, which then drops
            // the fraction, so the last second shows as 0.
            ShowCountdown(engine::FormatInt(static_cast<std::int32_t>(
                std::fmax(0.0f, std::fmin(endTime - now, kParkSeconds)))));
            if (now >= endTime) {
                FinishStep();
            }
        } else {
            isFinish = false;
            SetActive(TimerCountMen, false);
            // Moving the deadline on in every frame outside the place means the hold must be
            // unbroken: one frame without all sensors starts it again in full.
            endTime = now + kParkSeconds;
            ShowCountdown("3");
            Paint(ParkRenderer, kNotParked);
        }
    }
    // The limit stops at the finish (see the class comment).
    if (timeLimit && !FinisheD) {
        // `FinisheD` is tested a second time for this call because `FinishStep` may have set it
        // earlier in the same frame; a limit running out at that moment then cannot fail a
        // finished level.
        TimeDown();
    }
}

void ParkingManager::FinishStep() {
    // `Score` lets the award through once; a second call would otherwise pay and count the level
    // again.
    if (!isFinish || Score) {
        return;
    }
    // Both flags are set before `PlayedLevel`, which throws on a negative `LevelID`. The step is
    // then not tried again in the next frame.
    FinisheD = true;
    Score = true;
    engine::PrefStore& prefs = engine().prefs();
    const std::int32_t k = CollisionCount;
    const std::int32_t level = levels::PlayedLevel(engine());
    const std::int32_t passed = state::Read(prefs, state::SuccessLevels);
    const std::int32_t scores[4] = {CollisionScore0, CollisionScore1, CollisionScore2,
                                    CollisionScore3};
    const levels::FinishAward award = levels::AwardFor(k, scores);

    if (award.branch) {
        // Only the three-star branch checks that this is the next level to pass; the others
        // pay on every finish.
        if (k == 0) {
            // If level 4 is finished while `SuccessLevels` is 4, the coins are paid and the
            // counter becomes 5. Finishing level 4 again finds 4 against 5 and adds neither.
            if (level == passed) {
                levels::AddTo(prefs, state::Coins, award.coins);
                levels::AddTo(prefs, state::SuccessLevels, 1);
            }
            log().Info(engine::FormatInt(level) + "   - LevelID");
            log().Info(engine::FormatInt(passed) + " - SuccessLevels");
        } else {
            levels::AddTo(prefs, state::Coins, award.coins);
        }
        if (engine::Text* text = FinishScoreText.Get()) {
            text->SetText("Awarded Coins : " + engine::FormatInt(award.coins));
        }
        switch (award.stars) {
        case 3:
            SetActive(star3, true);
            break;
        case 2:
            SetActive(star2, true);
            break;
        case 1:
            SetActive(star1, true);
            break;
        default:
            break;
        }
        // Three collisions earn no stars, and the level's saved star entry is then left as it was.
        if (award.stars > 0) {
            state::Write(prefs, state::LevelStars(level), award.stars);
        }
        PlayOnOwnSource(award.success ? clipSucces : clipLost);

        // `minutes` and `seconds` hold what is left of the limit at this point, not the time the
        // run took.
        const levels::RemainingTime best =
            levels::BestAfter({state::Read(prefs, state::BestMinutes(level)),
                               state::Read(prefs, state::BestSeconds(level))},
                              {minutes, seconds});
        // Written before `ReadBestTime` is called below, because that reads the label's values
        // back from the store.
        state::Write(prefs, state::BestMinutes(level), best.minutes);
        state::Write(prefs, state::BestSeconds(level), best.seconds);
        levels::AddTo(prefs, state::LevelXP, award.coins);
        if (engine::Text* text = bestTime.Get()) {
            text->SetText(ReadBestTime());
        }
        if (engine::Text* text = currentTime.Get()) {
            text->SetText(ReadCurrentTIme());
        }
        MakePlayerKinematic(engine());
    } else {
        log().Error("ParkingManager: " + engine::FormatInt(k) +
                    " collisions have no award; the level is passed without one");
    }

    levels::AddTo(prefs, state::TotalPassed, 1);
    // Widened to 64 bits so that adding 1 cannot overflow. Finishing level 4 with `LevelNum` at 5
    // raises it to 6; a repeat of level 4 then leaves both counters alone.
    if (static_cast<std::int64_t>(level) + 1 == state::Read(prefs, state::LevelNum)) {
        levels::AddTo(prefs, state::LevelNum, 1);
        levels::AddTo(prefs, state::PassedLevels, 1);
    }
    SetActive(FinishMenu, true);
    // Everything to be saved has been written by now, so trouble with the button list costs no
    // progress.
    HideEndOfLevel();
}

void ParkingManager::TimeDown() {
    // Seconds may fall slightly below zero; the next call then takes a minute and restarts them at
    // 59. From 1:00 the first call gives 0:59, and the remainder below zero is dropped.
    if (seconds > 0.0f) {
        seconds -= engine().time().deltaTime();
    } else {
        seconds = 59.0f;
        if (minutes >= 1.0f) {
            minutes -= 1.0f;
        } else {
            // With less than a whole minute to take, both parts are set to exactly 0, which meets
            // the test at the end of this method.
            seconds = 0.0f;
            minutes = 0.0f;
            if (engine::Text* label = _text.Get()) {
                label->SetText(engine::FormatFixed(minutes, 0) + ":0" +
                               engine::FormatFixed(seconds, 0));
            }
        }
    }
    // Both parts must be used up: at 2:00 the seconds are 0 as well, but the level goes on.
    if (minutes <= 0.0f && seconds <= 0.0f) {
        TimeFailed();
    }
}

void ParkingManager::TimeFailed() {
    if (over()) {
        return;
    }
    failed_ = true;
    PlayOnOwnSource(clipLost);
    SetActive(FailedMenu, true);
    levels::AddTo(engine().prefs(), state::TotalFailed, 1);
    // The component switches itself off, as `Remove` does, so that the frame step does not go on
    // after the failure.
    SetEnabled(false);
    if (engine::Text* label = _text.Get()) {
        label->SetText("00:00");
    }
    HideEndOfLevel();
}

// Ends the level without touching menus or saved counters; the obstacles that call this have
// already seen to those.
void ParkingManager::Remove() {
    failed_ = true;
    SetEnabled(false);
}

std::string ParkingManager::ReadBestTime() const {
    const std::int32_t level = levels::PlayedLevel(engine());
    const engine::PrefStore& prefs = engine().prefs();
    return levels::TimeText("Best Time : ", {state::Read(prefs, state::BestMinutes(level)),
                                             state::Read(prefs, state::BestSeconds(level))});
}

std::string ParkingManager::ReadCurrentTIme() const {
    // Shows the time left on the limit, the same pair that `FinishStep` compares with the stored
    // best.
    return levels::TimeText("CurrentTime : ", {minutes, seconds});
}

void ParkingManager::PlayOnOwnSource(const engine::AudioClip& clip) {
    engine::AudioSource* source = As.Get();
    // A clip with an empty name counts as not set. The source is also checked, since `StartUp`
    // creates it only once its routine runs.
    if (source != nullptr && !clip.name.empty()) {
        source->PlayOneShot(clip);
    }
}

void ParkingManager::ShowCountdown(const std::string& text) {
    if (engine::Text* label = CountDownText.Get()) {
        label->SetText(text);
    }
}

// Shared by the finish and the time-out, which each show their own menu before calling it.
void ParkingManager::HideEndOfLevel() {
    SetActive(voidButton, false);
    SetActive(TimerCountMen, false);
    if (engine::Text* label = CountDownText.Get()) {
        label->gameObject().SetActive(false);
    }
    SetActive(Controller, false);
    // Last: a list shorter than two stops only these hides, with an error line.
    EntryAt(buttons, 0, "ParkingManager buttons").SetActive(false);
    EntryAt(buttons, 1, "ParkingManager buttons").SetActive(false);
}

} // namespace game
