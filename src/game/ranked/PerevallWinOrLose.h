#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/lobby/MarkerList.h"
#include "kit/TagsAndLayers.h"

#include <cstdint>

namespace engine {
class Engine;
}

namespace kit::traffic {
class TrafficSystem;
}

namespace game {

class PhotoModeManager;

/// The outcome of a ranked pass run, on the finish trigger: the run clock, the win at the
/// finish, the loss by collisions, the rating, rank and coins they pay or cost, and the result
/// panels.
///
/// The run is over after its first win or its losing collision; nothing changes the outcome
/// after that. All results are computed from the rating read when the scene was created.
class PerevallWinOrLose final : public engine::Component {
public:
    /// Layer of the player's car: only a collider on it finishes the run.
    static constexpr int kPlayerLayer = kit::layer::kPlayerCar;
    /// Rating points a lost run costs.
    static constexpr std::int32_t kLossPoints = 25;
    /// Rating points in one rank.
    static constexpr std::int32_t kPointsPerRank = 100;
    /// Seconds of game time from the result to the rank-up animation, and from the animation
    /// to the new rank; the rank-down shows after the first delay alone.
    static constexpr float kRankDelay = 1.7f;
    static constexpr float kRankUpAnimation = 1.0f;

    /// The outcome of the current ranked scene, held by the engine's `state::Session`: the
    /// collision reporters report to it. Set when the component is created; null once it is gone.
    static engine::Ref<PerevallWinOrLose>& instance(engine::Engine& engine);

    // ---- Set by the scene ----
    /// The scene's traffic: given the run's amount, or switched off for a run without traffic.
    engine::Ref<kit::traffic::TrafficSystem> TrafficComp;
    /// Counted collisions the run tolerates; the next one loses.
    int AmountFails = 0;
    engine::Ref<engine::GameObject> WinMenu;
    engine::Ref<engine::GameObject> LoseMenu;
    /// Hidden when the run ends (the driving interface and the like).
    ObjectList SetFalseObjects;
    /// The run clock, "m : ss".
    engine::Ref<engine::Text> TimeLeft;
    /// Progress within the rank, 0 to 100, on the win and the lose panel.
    engine::Ref<engine::Slider> mainSlider;
    engine::Ref<engine::Slider> mainSliderLOSE;
    /// Coins earned.
    engine::Ref<engine::Text> WinCoins;
    engine::Ref<engine::Text> WinCoinsLOSE;
    /// Rating after the run.
    engine::Ref<engine::Text> WinExp;
    engine::Ref<engine::Text> WinExpLOSE;
    /// Rating change of the run.
    engine::Ref<engine::Text> GetExp;
    engine::Ref<engine::Text> GetExpLOSE;
    /// Progress text: the slider's value, then " / 100".
    engine::Ref<engine::Text> expForLvl;
    engine::Ref<engine::Text> expForLvlLOSE;
    /// The rank.
    engine::Ref<engine::Text> CurLvl;
    engine::Ref<engine::Text> CurLvlLOSE;
    /// Rank badges, only ever shown: red above rank 3, yellow too above rank 7.
    engine::Ref<engine::GameObject> redLvl;
    engine::Ref<engine::GameObject> yellowLvl;
    engine::Ref<engine::GameObject> redLvlLOSE;
    engine::Ref<engine::GameObject> yellowLvlLOSE;
    /// The rank-up animation of the win panel.
    engine::Ref<engine::GameObject> AnimNewLvl;
    /// The time the run took, as the clock read when it ended ("m : ss"), on the win and the
    /// lose panel: the clock itself runs on behind them. Either may be left unset.
    engine::Ref<engine::Text> RunTime;
    engine::Ref<engine::Text> RunTimeLOSE;
    /// The scene's photo mode, which clears the interface the panels open on: it gives way
    /// when the run ends. May be left unset.
    engine::Ref<PhotoModeManager> photoMode;

    // ---- Run state ----
    /// Seconds of game time since the scene started; it keeps running after the run is over.
    float TimeForLevel = 0.0f;
    /// Traffic cars of this run, from the lobby's ranked menu.
    std::int32_t AmountTraffic = 0;
    /// "CurrentELO" as it was when the scene was created.
    std::int32_t AmountExp = 0;
    /// Collisions counted so far.
    std::int32_t ColisionInGame = 0;
    /// The run is over, won or lost.
    bool wasFinish = false;

    /// Becomes `instance`, shows the rank, reads the rating and gives the traffic its amount.
    void Awake() override;
    /// Advances and shows the clock.
    void Update() override;
    /// The finish: a collider of the player's car wins the run.
    void OnTriggerEnter(engine::Collider& other) override;

    /// One counted collision; the one past `AmountFails` loses the run.
    void CollisionEvent();
    /// The return button: loads the lobby (scene 0) in the background.
    void LoaderScene();

private:
    void EndRun(engine::GameObject& panel, const engine::Ref<engine::Text>& runTime);
    engine::Routine RankUp();
    engine::Routine RankDown();
};

} // namespace game
