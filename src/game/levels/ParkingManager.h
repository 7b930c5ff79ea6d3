#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Text.h"
#include "game/lobby/MarkerList.h"
#include "kit/TagsAndLayers.h"
#include "kit/levels/ParkingBay.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// A parking level's manager, on the level's object tagged "Manager": it accepts the parking
/// once the car has stood in the bay with all six sensors (corner flags and end flags of
/// `kit::levels::ParkingBay`) for `kParkSeconds` without a break, pays the award, records the
/// stars, best remaining time and progress, shows the finish panel, and runs the optional time
/// limit whose expiry fails the level. The collision penalties act on it too.
///
/// The time limit stops at the finish: its expiry after a finish would count a failure
/// ("TotalFailed") over a level already passed.
class ParkingManager final : public kit::levels::ParkingBay {
public:
    static constexpr std::string_view kTag = kit::tag::kLevelManager;
    /// Seconds of continuous parking before the level is accepted.
    static constexpr float kParkSeconds = 4.0f;

    // ---- Set by the scene ----
    /// On-screen driving buttons; entries 0 and 1 are hidden at the end of the level.
    ObjectList buttons;
    engine::Ref<engine::GameObject> FinishMenu;
    /// The parking countdown's panel.
    engine::Ref<engine::GameObject> TimerCountMen;
    /// The driving controls, hidden when the level ends.
    engine::Ref<engine::GameObject> Controller;
    engine::Ref<engine::GameObject> FailedMenu;
    /// Coins for a finish with 0, 1, 2 or 3 counted collisions.
    std::int32_t CollisionScore0 = 3;
    std::int32_t CollisionScore1 = 2;
    std::int32_t CollisionScore2 = 1;
    std::int32_t CollisionScore3 = 0;
    /// Show the countdown panel and label while parked.
    bool canLoadinnn = true;
    /// Whole seconds left of the parking countdown.
    engine::Ref<engine::Text> CountDownText;
    /// The collision count (written by the penalties).
    engine::Ref<engine::Text> CollistionCountText;
    /// "Awarded Coins : " and the award.
    engine::Ref<engine::Text> FinishScoreText;
    /// The bay marking: green while parked, white otherwise.
    engine::Ref<engine::MeshRenderer> ParkRenderer;
    /// A hint that the level-complete screen toggles.
    engine::Ref<engine::GameObject> Helper;
    /// Played by the penalties.
    engine::Ref<engine::AudioSource> AlarmSound;
    engine::Ref<engine::GameObject> star1;
    engine::Ref<engine::GameObject> star2;
    engine::Ref<engine::GameObject> star3;
    /// Finish and failure sounds; a clip without a name is none.
    engine::AudioClip clipSucces;
    engine::AudioClip clipLost;
    /// The level has a time limit of `minutes`:`seconds`.
    bool timeLimit = false;
    engine::Ref<engine::GameObject> TimeDownMenu;
    /// Best and current remaining time on the finish panel.
    engine::Ref<engine::Text> bestTime;
    engine::Ref<engine::Text> currentTime;
    /// Hidden when the level ends.
    engine::Ref<engine::GameObject> voidButton;
    /// The time-limit label, "00:00" after a time-out.
    engine::Ref<engine::Text> _text;
    /// Remaining time of the time limit.
    float seconds = 59.0f;
    float minutes = 0.0f;

    // ---- Level state ----
    /// The car stands fully parked.
    bool isFinish = false;
    /// The level has been finished; parking is no longer evaluated.
    bool FinisheD = false;
    /// The award has been paid.
    bool Score = false;
    /// Game time at which a continuous parking is accepted.
    float endTime = 0.0f;
    /// Counted collisions (a penalty sets it straight to the fail count).
    std::int32_t CollisionCount = 0;
    /// The manager's own 2D sound source, made when it starts.
    engine::Ref<engine::AudioSource> As;

    void Start() override;
    void Update() override;

    /// Advances the time limit by one frame; its expiry fails the level.
    void TimeDown();
    /// The time-out failure. Once the level is finished or failed it does nothing.
    void TimeFailed();
    /// "Best Time : " and the level's stored best remaining time.
    std::string ReadBestTime() const;
    /// "CurrentTime : " and the remaining time now.
    std::string ReadCurrentTIme() const;

    /// A penalty's failure: the manager stops its own checks for good. It stays on its object
    /// (switched off), so its labels, panels and sound remain usable by a further penalty.
    void Remove();
    /// Finished, timed out or failed by a penalty: nothing about the level changes any more.
    bool over() const { return FinisheD || failed_; }

private:
    engine::Routine StartUp();
    void FinishStep();
    void PlayOnOwnSource(const engine::AudioClip& clip);
    void ShowCountdown(const std::string& text);
    void HideEndOfLevel();

    bool failed_ = false;
};

/// The level manager of the active level: the component on the object tagged "Manager", or
/// null when there is none.
ParkingManager* FindParkingManager(engine::Engine& engine);

} // namespace game
