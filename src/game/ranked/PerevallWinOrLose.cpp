/*
 * Keeps the clock of a ranked run and settles the run once, as a win from the finish trigger or as
 * a loss from one collision too many. Both paths pass through EndRun, which closes the run, and
 * then write the rating to the store and fill their own panel. The panels are computed from the
 * rating read in Awake, while the store is updated from its current value. A rank that no longer
 * matches the rating is moved afterwards by a delayed routine.
 */
#include "game/ranked/PerevallWinOrLose.h"

#include "engine/log/Log.h"
#include "engine/math/IntMath.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Format.h"
#include "game/hud/PhotoModeManager.h"
#include "game/lobby/ChangeTrafficRank.h"
#include "game/ranked/RunReward.h"
#include "game/state/SavedKeys.h"
#include "game/state/Session.h"
#include "kit/traffic/TrafficSystem.h"

#include <cmath>
#include <string>

namespace game {

namespace {

constexpr int kLobbyScene = 0;

// The clock's reading: whole minutes, then " : " and the seconds in two digits ("1 : 05").
std::string ClockText(float seconds) {
    // Both parts drop their fraction: 65.9 seconds gives 1 minute and 5 seconds, shown as "1 :
    // 05".
    const std::int32_t minutes = engine::Mathf::TruncToInt(seconds / 60.0f);
    const std::int32_t rest = engine::Mathf::TruncToInt(std::fmod(seconds, 60.0f));
    return engine::FormatInt(minutes) + (rest < 10 ? " : 0" : " : ") + engine::FormatInt(rest);
}

std::string ProgressText(const engine::Slider& slider) {
    return engine::FormatFloat(slider.value()) + " / 100";
}

void ShowBadges(std::int32_t rank, const engine::Ref<engine::GameObject>& red,
                const engine::Ref<engine::GameObject>& yellow) {
    // Ranks 4 to 7 show red alone and 8 upwards show both; nothing here hides a badge again.
    if (rank > 3) {
        red->SetActive(true);
        if (rank > 7) {
            yellow->SetActive(true);
        }
    }
}

} // namespace

// Returns the session's own slot by reference, so Awake can assign through the same call the
// collision reporters read from.
engine::Ref<PerevallWinOrLose>& PerevallWinOrLose::instance(engine::Engine& engine) {
    return state::Session::Of(engine).instance;
}

void PerevallWinOrLose::Awake() {
    instance(engine()) = this;
    engine::PrefStore& prefs = engine().prefs();
    const std::string rank = engine::FormatInt(state::Read(prefs, state::CurrentRank));
    CurLvl->SetText(rank);
    CurLvlLOSE->SetText(rank);
    AmountExp = state::Read(prefs, state::CurrentELO);
    const std::int32_t traffic = ChangeTrafficRank::AmountTraffic(engine());
    if (traffic != 0) {
        TrafficComp->SetVehicleCount(traffic);
    } else {
        TrafficComp->SetEnabled(false);
    }
    AmountTraffic = traffic;
}

void PerevallWinOrLose::Update() {
    TimeForLevel += engine().time().deltaTime();
    TimeLeft->SetText(ClockText(TimeForLevel));
}

void PerevallWinOrLose::OnTriggerEnter(engine::Collider& other) {
    // The car can carry several colliders on this layer, and each may enter the trigger; the flag
    // keeps the second one from paying the reward again.
    if (other.gameObject().layer() != kPlayerLayer || wasFinish) {
        return;
    }
    EndRun(*WinMenu, RunTime);

    // With 10 cars, 60 seconds and 4 collisions the share is 10 / 64 = 0.15625, which pays 15
    // points and 15625 coins.
    const RunReward reward = ComputeRunReward(AmountTraffic, TimeForLevel, ColisionInGame);
    engine::PrefStore& prefs = engine().prefs();
    WinCoins->SetText(engine::FormatInt(reward.coins));
    state::Write(prefs, state::Coins,
                 engine::IntMath::WrapAdd(state::Read(prefs, state::Coins), reward.coins));

    const std::int32_t rating = engine::IntMath::WrapAdd(AmountExp, reward.points);
    WinExp->SetText(engine::FormatInt(rating));
    GetExp->SetText(reward.points >= 0 ? "+ " + engine::FormatInt(reward.points)
                                       : engine::FormatInt(reward.points));
    // The remainder is the progress within the rank: 290 + 15 = 305 puts the slider at 5.
    mainSlider->SetValue(static_cast<float>(rating % kPointsPerRank));
    expForLvl->SetText(ProgressText(*mainSlider));

    state::Write(prefs, state::CurrentELO,
                 engine::IntMath::WrapAdd(state::Read(prefs, state::CurrentELO), reward.points));
    // A rating of 305 belongs to rank 3, so a stored rank of 2 starts the rise. The routine adds a
    // single step however many hundreds were gained.
    if (state::Read(prefs, state::CurrentRank) != rating / kPointsPerRank) {
        StartCoroutine(RankUp());
    }
}

void PerevallWinOrLose::CollisionEvent() {
    if (wasFinish) {
        return;
    }
    ColisionInGame = engine::IntMath::WrapAdd(ColisionInGame, 1);
    // With AmountFails at 3, the first three collisions return here and the fourth ends the run;
    // at 0 the first one does.
    if (ColisionInGame <= AmountFails) {
        return;
    }
    EndRun(*LoseMenu, RunTimeLOSE);

    const std::int32_t rating = engine::IntMath::WrapSub(AmountExp, kLossPoints);
    WinCoinsLOSE->SetText("0");
    WinExpLOSE->SetText(engine::FormatInt(rating));
    GetExpLOSE->SetText(engine::FormatInt(-kLossPoints));
    // A negative remainder (a rating below 25) is held at the slider's minimum.
    mainSliderLOSE->SetValue(static_cast<float>(rating % kPointsPerRank));
    expForLvlLOSE->SetText(ProgressText(*mainSliderLOSE));

    engine::PrefStore& prefs = engine().prefs();
    const std::int32_t stored =
        engine::IntMath::WrapSub(state::Read(prefs, state::CurrentELO), kLossPoints);
    // This value may be negative for a moment: a rating of 10 is stored as -15, then replaced by 0
    // just below.
    state::Write(prefs, state::CurrentELO, stored);
    if (stored < 0) {
        // The rating never goes below 0; the panel shows the clamped result.
        state::Write(prefs, state::CurrentELO, std::int32_t{0});
        WinExpLOSE->SetText("0");
        GetExpLOSE->SetText(engine::FormatInt(-kLossPoints));
        mainSliderLOSE->SetValue(0.0f);
        expForLvlLOSE->SetText("0 / 100");
    }
    // Starting from 310, the rating of 285 gives rank 2 against a stored 3, so the rank falls.
    // Division truncates toward zero, so -15 / 100 is 0 and a stored rank of 0 stays where it is.
    if (state::Read(prefs, state::CurrentRank) != rating / kPointsPerRank) {
        StartCoroutine(RankDown());
    }
}

void PerevallWinOrLose::LoaderScene() {
    engine().scenes().LoadSceneAsync(kLobbyScene);
}

void PerevallWinOrLose::EndRun(engine::GameObject& panel,
                               const engine::Ref<engine::Text>& runTime) {
    // Set before the other steps, so any later trigger or collision report returns at its first
    // check.
    wasFinish = true;
    if (PhotoModeManager* photo = photoMode.Get()) {
        photo->GiveWayToResults();
    }
    panel.SetActive(true);
    if (runTime) {
        runTime->SetText(ClockText(TimeForLevel));
    }
    SetAllActive(SetFalseObjects, false);
}

// The rating is saved at once, but the rank is stored only after both waits, 2.7 seconds of game
// time after the result.
engine::Routine PerevallWinOrLose::RankUp() {
    co_await engine::WaitForSeconds(kRankDelay);
    AnimNewLvl->SetActive(true);
    co_await engine::WaitForSeconds(kRankUpAnimation);
    // Read now, not when the routine started: the rank moves one step from what is stored.
    engine::PrefStore& prefs = engine().prefs();
    const std::int32_t rank = engine::IntMath::WrapAdd(state::Read(prefs, state::CurrentRank), 1);
    CurLvl->SetText(engine::FormatInt(rank));
    state::Write(prefs, state::CurrentRank, rank);
    ShowBadges(rank, redLvl, yellowLvl);
}

// Has a single wait and no animation, so the lower rank is stored 1.7 seconds after the result.
engine::Routine PerevallWinOrLose::RankDown() {
    co_await engine::WaitForSeconds(kRankDelay);
    engine::PrefStore& prefs = engine().prefs();
    const std::int32_t rank = engine::IntMath::WrapSub(state::Read(prefs, state::CurrentRank), 1);
    CurLvlLOSE->SetText(engine::FormatInt(rank));
    state::Write(prefs, state::CurrentRank, rank);
    log().Info(engine::FormatInt(rank));
    ShowBadges(rank, redLvlLOSE, yellowLvlLOSE);
}

} // namespace game
