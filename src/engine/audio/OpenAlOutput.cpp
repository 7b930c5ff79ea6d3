/*
 * Turns the playback state of the scene's audio sources into sound through OpenAL, which is loaded
 * at run time. Each `EndFrame` makes the context current, lets `State::Update` compare every
 * source found with what was last seen of it, and hands a fixed pool of voices to one-shots first
 * and then to the loudest clips. With a loopback device, `Render` afterwards pulls the mixed
 * samples and passes them to the sink; with a sound device OpenAL plays by itself. `Attach`
 * belongs before the first `EndFrame`, so that earlier one-shots count as already heard. When the
 * library or device cannot be had, the open functions log the reason and return null.
 */
#include "engine/audio/OpenAlOutput.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/QuietAudioLibraries.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Full loudness within this many metres; half of it at twice the distance, and so on.
constexpr float kReferenceDistance = 4.0f;
// Beyond this distance the loudness stops falling: a fully 3D sound keeps 4 / 250 = 0.016 of its
// gain.
constexpr float kMaxDistance = 250.0f;
// OpenAL Soft's name on Linux.
constexpr const char* kOpenAlLibrary = "libopenal.so.1";

// Non-finite values are caught first because `std::clamp` would hand a NaN straight through.
float Unit(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// The OpenAL Soft library, opened when an output is made: a game that hears nothing (a
// headless run, the tests) never loads it, nor the sound servers' libraries it brings in.
struct OpenAl {
    // `decltype` takes each type from the OpenAL headers without using the function, so the
    // program does not have to link against the library. The names match the real ones to let
    // calls read as usual, `al.alSourcePlay(...)`.
    decltype(&::alBufferData) alBufferData = nullptr;
    decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
    decltype(&::alDeleteSources) alDeleteSources = nullptr;
    decltype(&::alDistanceModel) alDistanceModel = nullptr;
    decltype(&::alDopplerFactor) alDopplerFactor = nullptr;
    decltype(&::alGenBuffers) alGenBuffers = nullptr;
    decltype(&::alGenSources) alGenSources = nullptr;
    decltype(&::alGetError) alGetError = nullptr;
    decltype(&::alGetSourcei) alGetSourcei = nullptr;
    decltype(&::alListener3f) alListener3f = nullptr;
    decltype(&::alListenerfv) alListenerfv = nullptr;
    decltype(&::alSource3f) alSource3f = nullptr;
    decltype(&::alSourcePause) alSourcePause = nullptr;
    decltype(&::alSourcePlay) alSourcePlay = nullptr;
    decltype(&::alSourceStop) alSourceStop = nullptr;
    decltype(&::alSourcef) alSourcef = nullptr;
    decltype(&::alSourcei) alSourcei = nullptr;
    decltype(&::alSpeedOfSound) alSpeedOfSound = nullptr;
    decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
    decltype(&::alcCreateContext) alcCreateContext = nullptr;
    decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
    decltype(&::alcGetProcAddress) alcGetProcAddress = nullptr;
    decltype(&::alcIsExtensionPresent) alcIsExtensionPresent = nullptr;
    decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
    decltype(&::alcOpenDevice) alcOpenDevice = nullptr;
    void* handle = nullptr;

    OpenAl() = default;
    OpenAl(const OpenAl&) = delete;
    OpenAl& operator=(const OpenAl&) = delete;
    ~OpenAl() {
        if (handle != nullptr) {
            ::dlclose(handle);
        }
    }
};

// The library and every function of it used here; null, with the reason, when it cannot be had.
std::unique_ptr<OpenAl> LoadOpenAl(std::string& whyNot) {
    auto lib = std::make_unique<OpenAl>();
    // `RTLD_NOW` makes unresolved symbols fail here instead of at a later call, and `RTLD_LOCAL`
    // keeps the library's symbols from serving other libraries.
    lib->handle = ::dlopen(kOpenAlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (lib->handle == nullptr) {
        const char* error = ::dlerror();
        whyNot = error != nullptr ? error : kOpenAlLibrary;
        return nullptr;
    }
    // Casts the symbol to the type of the pointer it fills, so a pointer and its name must be
    // paired correctly by hand: the compiler cannot notice a mismatch.
    const auto Load = [&lib, &whyNot](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            ::dlsym(lib->handle, name));
        if (function == nullptr) {
            whyNot = std::string(kOpenAlLibrary) + " has no " + name;
        }
        return function != nullptr;
    };
    // `&=` does not short-circuit, so every symbol is tried and `whyNot` ends up naming the last
    // one missing. On failure `lib` goes out of scope and closes the handle.
    bool loaded = true;
    loaded &= Load(lib->alBufferData, "alBufferData");
    loaded &= Load(lib->alDeleteBuffers, "alDeleteBuffers");
    loaded &= Load(lib->alDeleteSources, "alDeleteSources");
    loaded &= Load(lib->alDistanceModel, "alDistanceModel");
    loaded &= Load(lib->alDopplerFactor, "alDopplerFactor");
    loaded &= Load(lib->alGenBuffers, "alGenBuffers");
    loaded &= Load(lib->alGenSources, "alGenSources");
    loaded &= Load(lib->alGetError, "alGetError");
    loaded &= Load(lib->alGetSourcei, "alGetSourcei");
    loaded &= Load(lib->alListener3f, "alListener3f");
    loaded &= Load(lib->alListenerfv, "alListenerfv");
    loaded &= Load(lib->alSource3f, "alSource3f");
    loaded &= Load(lib->alSourcePause, "alSourcePause");
    loaded &= Load(lib->alSourcePlay, "alSourcePlay");
    loaded &= Load(lib->alSourceStop, "alSourceStop");
    loaded &= Load(lib->alSourcef, "alSourcef");
    loaded &= Load(lib->alSourcei, "alSourcei");
    loaded &= Load(lib->alSpeedOfSound, "alSpeedOfSound");
    loaded &= Load(lib->alcCloseDevice, "alcCloseDevice");
    loaded &= Load(lib->alcCreateContext, "alcCreateContext");
    loaded &= Load(lib->alcDestroyContext, "alcDestroyContext");
    loaded &= Load(lib->alcGetProcAddress, "alcGetProcAddress");
    loaded &= Load(lib->alcIsExtensionPresent, "alcIsExtensionPresent");
    loaded &= Load(lib->alcMakeContextCurrent, "alcMakeContextCurrent");
    loaded &= Load(lib->alcOpenDevice, "alcOpenDevice");
    return loaded ? std::move(lib) : nullptr;
}

// Our frame is left-handed (z forward), OpenAL's right-handed (-z forward): mirror z.
void SetVector(const OpenAl& al, ALuint source, ALenum what, const Vector3& v) {
    al.alSource3f(source, what, v.x, v.y, -v.z);
}

// One bad component zeroes the whole vector, so no half-valid position or direction reaches
// OpenAL.
Vector3 FiniteOr0(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : Vector3{};
}

// The gain OpenAL's inverse clamped distance model gives at `distance`.
float Attenuation(float spatialBlend, float distance) {
    // At distance 8 a blend of 1 gives 4 / (4 + 4) = 0.5, a blend of 0.5 gives 4 / (4 + 2) = 0.67,
    // and a blend of 0 gives 1 at any distance. `Update` uses this only to rank sounds; OpenAL
    // applies the real attenuation.
    const float d = std::clamp(distance, kReferenceDistance, kMaxDistance);
    return kReferenceDistance / (kReferenceDistance + spatialBlend * (d - kReferenceDistance));
}

} // namespace

// Owns the library, device, context, voices and buffers. A voice is an OpenAL source name, and it
// sits in one place at a time: in `freeVoices`, in a `Tracked` entry or in a `OneShot`. Code that
// takes a voice from one of them must put it into another, or the pool shrinks for good.
struct OpenAlOutput::State {
    // What the output knows of one source of the scene.
    struct Tracked {
        Ref<AudioSource> source;
        // The source's counters as last seen. A difference from the live ones means a new `Play`
        // or a new one-shot since then.
        int playCount = 0;
        int oneShotCount = 0;
        Vector3 lastPosition;
        Vector3 velocity;
        // False until a position has been stored, so that a new source starts with zero velocity
        // instead of a jump from the origin, which would be heard as a Doppler shift.
        bool placed = false;
        // 0 means that the source holds no voice at the moment.
        ALuint voice = 0;
        std::shared_ptr<const AudioSamples> playing; // the samples bound to `voice`
    };
    struct OneShot {
        ALuint voice = 0;
        std::shared_ptr<const AudioSamples> samples;
        // False for sources that ignore the listener pause; their one-shots play on while the game
        // is frozen.
        bool holdsWhenPaused = true;
    };
    // Lives for one `Update`. The pointer into `tracked` stays valid while other entries are
    // added, because an `unordered_map` does not move its elements when it grows.
    struct Candidate {
        Tracked* tracked;
        float gain;
        float priority;
    };

    // First, so that it is closed after everything below that uses it.
    std::unique_ptr<OpenAl> library;
    // Refers to the object `library` owns, so it must be declared after it: members are
    // initialized in order of declaration, and the constructor dereferences `library` here.
    const OpenAl& al;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Sink sink; // empty: a sound device plays
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    // The fraction of a sample frame left over from earlier renders, carried on so that the
    // recording does not drift from the time passed.
    double owedFrames = 0.0;
    std::vector<std::int16_t> mixBuffer;

    std::vector<ALuint> freeVoices;
    std::unordered_map<const AudioSource*, Tracked> tracked;
    std::vector<OneShot> oneShots; // oldest first
    // Keyed by the samples' address. The shared pointer in the value keeps the samples alive, so
    // the address cannot come to mean other samples while the entry exists.
    std::unordered_map<const AudioSamples*, std::pair<std::shared_ptr<const AudioSamples>, ALuint>>
        buffers;
    std::vector<Candidate> candidates;
    int framesSincePrune = 0;
    Vector3 lastEarPosition;
    bool earsPlaced = false;

    explicit State(std::unique_ptr<OpenAl> openAl) : library(std::move(openAl)), al(*library) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The order matters: voices are stopped and deleted before the buffers, since OpenAL refuses
    // to delete a buffer still attached to a source, and the context goes before its device. It
    // also cleans up after a failed start, when the context or the device may be null.
    ~State() {
        if (context != nullptr) {
            al.alcMakeContextCurrent(context);
            for (auto& [key, entry] : tracked) {
                Release(entry);
            }
            for (OneShot& shot : oneShots) {
                al.alSourceStop(shot.voice);
                freeVoices.push_back(shot.voice);
            }
            al.alDeleteSources(static_cast<ALsizei>(freeVoices.size()), freeVoices.data());
            for (auto& [key, entry] : buffers) {
                al.alDeleteBuffers(1, &entry.second);
            }
            al.alcMakeContextCurrent(nullptr);
            al.alcDestroyContext(context);
        }
        if (device != nullptr) {
            al.alcCloseDevice(device);
        }
    }

    // Needs `device` to be set. Returns false after logging the reason, and whatever was created
    // by then is left to the destructor.
    bool Start(Log& log, const char* what, const ALCint* attributes) {
        context = al.alcCreateContext(device, attributes);
        if (context == nullptr || al.alcMakeContextCurrent(context) == ALC_FALSE) {
            log.Info(std::string("audio: ") + what + " cannot mix; the game runs silent");
            return false;
        }
        al.alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        al.alDopplerFactor(1.0f);
        al.alSpeedOfSound(343.3f);
        freeVoices.resize(kMaxVoices);
        al.alGenSources(kMaxVoices, freeVoices.data());
        if (al.alGetError() != AL_NO_ERROR) {
            // The names were not generated, so they are dropped here to keep the destructor from
            // deleting them.
            freeVoices.clear();
            log.Info(std::string("audio: ") + what + " has no voices; the game runs silent");
            return false;
        }
        return true;
    }

    // Converts and uploads the samples the first time they are needed and returns the same buffer
    // afterwards. The data is mono because OpenAL positions only mono buffers in space.
    ALuint Buffer(const std::shared_ptr<const AudioSamples>& samples) {
        auto found = buffers.find(samples.get());
        if (found != buffers.end()) {
            return found->second.second;
        }
        std::vector<std::int16_t> pcm(samples->mono().size());
        std::transform(samples->mono().begin(), samples->mono().end(), pcm.begin(), [](float s) {
            // Scaling by 32767 keeps both ends in range: 1 becomes 32767, -1 becomes -32767 and
            // 0.5 becomes 16384. A non-finite sample turns into silence.
            const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
            return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        });
        ALuint buffer = 0;
        al.alGenBuffers(1, &buffer);
        al.alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                        static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                        AudioSamples::kSampleRate);
        buffers.emplace(samples.get(), std::make_pair(samples, buffer));
        return buffer;
    }

    // Buffers no clip refers to any more (their scene is gone) are let go now and then.
    void PruneBuffers() {
        if (++framesSincePrune < 120) {
            return;
        }
        framesSincePrune = 0;
        for (auto it = buffers.begin(); it != buffers.end();) {
            // A count of 1 means that only this map still holds the samples. A voice playing them
            // holds a reference too, in `Tracked::playing` or `OneShot::samples`, so a buffer in
            // use is not deleted.
            if (it->second.first.use_count() == 1) {
                al.alDeleteBuffers(1, &it->second.second);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Returns 0 when no voice is free. The caller owns the voice and has to store it or push it
    // back.
    ALuint Acquire() {
        if (freeVoices.empty()) {
            return 0;
        }
        const ALuint voice = freeVoices.back();
        freeVoices.pop_back();
        return voice;
    }

    // Does nothing without a voice, so calling it twice is harmless. Detaching the buffer lets
    // `PruneBuffers` delete it later. The entry itself stays, and the next `Sound` sees voice 0
    // and starts the clip at the source's current time.
    void Release(Tracked& entry) {
        if (entry.voice != 0) {
            al.alSourceStop(entry.voice);
            al.alSourcei(entry.voice, AL_BUFFER, 0);
            freeVoices.push_back(entry.voice);
            entry.voice = 0;
            entry.playing.reset();
        }
    }

    void Place(ALuint voice, float spatialBlend, const Vector3& position, const Vector3& velocity) {
        // A 2D sound sits at the listener's own position and moves with it, so neither distance
        // nor Doppler changes it.
        if (spatialBlend <= 0.0f) {
            al.alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
            al.alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
            al.alSource3f(voice, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
            return;
        }
        al.alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        al.alSourcef(voice, AL_REFERENCE_DISTANCE, kReferenceDistance);
        al.alSourcef(voice, AL_MAX_DISTANCE, kMaxDistance);
        // The blend scales how fast loudness falls with distance. This has to agree with
        // `Attenuation`, or voices would go to the wrong sounds.
        al.alSourcef(voice, AL_ROLLOFF_FACTOR, spatialBlend);
        SetVector(al, voice, AL_POSITION, position);
        SetVector(al, voice, AL_VELOCITY, velocity);
    }

    // Moves the listener; it returns where the listener is.
    Vector3 PlaceListener(const Transform* ears, float dt) {
        // Without ears OpenAL's listener stays where it was, while distances are measured from the
        // origin. Clearing `earsPlaced` gives the next ears zero velocity in their first frame.
        if (ears == nullptr) {
            earsPlaced = false;
            return {};
        }
        const Vector3 position = FiniteOr0(ears->position());
        const Vector3 velocity =
            earsPlaced && dt > 0.0f ? FiniteOr0((position - lastEarPosition) / dt) : Vector3{};
        lastEarPosition = position;
        earsPlaced = true;
        al.alListener3f(AL_POSITION, position.x, position.y, -position.z);
        al.alListener3f(AL_VELOCITY, velocity.x, velocity.y, -velocity.z);
        const Vector3 forward = FiniteOr0(ears->forward());
        const Vector3 up = FiniteOr0(ears->up());
        const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
        al.alListenerfv(AL_ORIENTATION, orientation);
        return position;
    }

    // Plays a clip once on a free voice or, when none is free or the limit is reached, on the
    // voice of the oldest one-shot. Position, gain and pitch are fixed at the start; the sound
    // does not follow its source.
    void StartOneShot(const AudioClip& clip, float gain, const AudioSource& source,
                      const Vector3& position) {
        if (!clip.samples || clip.samples->mono().empty() || gain <= 0.0f) {
            return;
        }
        ALuint voice = Acquire();
        if (voice == 0 || static_cast<int>(oneShots.size()) >= kMaxOneShots) {
            // A voice was free but the one-shot limit is reached: it goes back to the pool, and
            // the oldest one-shot's voice is reused instead.
            if (voice != 0) {
                freeVoices.push_back(voice);
            }
            if (oneShots.empty()) {
                return; // every voice plays a louder looping sound
            }
            voice = oneShots.front().voice;
            al.alSourceStop(voice);
            oneShots.erase(oneShots.begin());
        }
        al.alSourcei(voice, AL_BUFFER, static_cast<ALint>(Buffer(clip.samples)));
        al.alSourcei(voice, AL_LOOPING, AL_FALSE);
        al.alSourcef(voice, AL_GAIN, Unit(gain));
        // OpenAL has no backward playback, so the sign is dropped, as `AudioSource` does for its
        // position: -2 plays at 2, and 0 at 0.05.
        al.alSourcef(voice, AL_PITCH, std::clamp(std::fabs(source.pitch()), 0.05f, 3.0f));
        Place(voice, source.spatialBlend(), position, {});
        al.alSourcePlay(voice);
        oneShots.push_back({voice, clip.samples, !source.ignoreListenerPause()});
    }

    // Returns the voices of finished one-shots to the pool. Paused ones are not stopped and stay.
    // `Update` calls it before starting new one-shots, so that a voice that has just finished is
    // used before a playing one is cut off.
    void ReapOneShots() {
        std::erase_if(oneShots, [this](const OneShot& shot) {
            ALint state = AL_STOPPED;
            al.alGetSourcei(shot.voice, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                al.alSourcei(shot.voice, AL_BUFFER, 0);
                freeVoices.push_back(shot.voice);
                return true;
            }
            return false;
        });
    }

    // Pauses rather than releases, so that every voice keeps its place until the game runs again.
    // Pausing a voice that has already stopped has no effect.
    void HoldEverything() {
        for (auto& [key, entry] : tracked) {
            if (entry.voice != 0) {
                al.alSourcePause(entry.voice);
            }
        }
        for (OneShot& shot : oneShots) {
            if (shot.holdsWhenPaused) {
                al.alSourcePause(shot.voice);
            }
        }
    }

    void ResumeOneShots() {
        for (OneShot& shot : oneShots) {
            ALint state = AL_STOPPED;
            al.alGetSourcei(shot.voice, AL_SOURCE_STATE, &state);
            // Only paused voices are played: `alSourcePlay` on a playing voice would start it
            // again from the beginning.
            if (state == AL_PAUSED) {
                al.alSourcePlay(shot.voice);
            }
        }
    }

    // Brings one voice in line with its source. The caller guarantees a clip with non-empty
    // samples. Gain, pitch and place are set on every call, but the buffer is bound and started
    // only on a restart.
    void Sound(Tracked& entry, const AudioSource& source, float gain) {
        const AudioClip& clip = *source.clip();
        // Decided before a voice is acquired, since a missing voice is itself a reason to start. A
        // changed play count catches `Play` on a clip that is already playing: 1 stored against 2
        // at the source starts it over.
        const bool restart = entry.voice == 0 || entry.playing != clip.samples ||
                             entry.playCount != source.playCount();
        if (entry.voice == 0) {
            entry.voice = Acquire();
            if (entry.voice == 0) {
                return;
            }
        }
        const ALuint voice = entry.voice;
        al.alSourcef(voice, AL_GAIN, gain);
        al.alSourcef(voice, AL_PITCH, std::clamp(std::fabs(source.pitch()), 0.05f, 3.0f));
        // A clip of unknown length loops, in keeping with `isPlaying`, which reports it as playing
        // until it is stopped.
        al.alSourcei(voice, AL_LOOPING, source.loop() || clip.length <= 0.0f ? AL_TRUE : AL_FALSE);
        Place(voice, source.spatialBlend(), entry.lastPosition, entry.velocity);
        if (restart) {
            // OpenAL rejects a new buffer on a playing or paused source, so the voice is stopped
            // first.
            al.alSourceStop(voice);
            al.alSourcei(voice, AL_BUFFER, static_cast<ALint>(Buffer(clip.samples)));
            entry.playing = clip.samples;
            entry.playCount = source.playCount();
            // A voice given back, or a sound that began unheard, goes on where the source is.
            const float offset = std::fmod(source.time(), clip.samples->seconds());
            // A source at 7 s with 3 s of samples starts at 1 s. Samples of zero length would make
            // `fmod` return NaN, which becomes 0.
            al.alSourcef(voice, AL_SEC_OFFSET, std::isfinite(offset) ? offset : 0.0f);
            al.alSourcePlay(voice);
            return;
        }
        ALint state = AL_STOPPED;
        al.alGetSourcei(voice, AL_SOURCE_STATE, &state);
        // Continues after a freeze. A voice that ran out on its own is stopped, not paused, and is
        // left alone, so a finished clip does not start again.
        if (state == AL_PAUSED) {
            al.alSourcePlay(voice);
        }
    }

    // Runs once a frame: place the listener, collect the new one-shots and the audible clips, then
    // share out the voices. Voices are released before any are acquired, so the chosen clips find
    // one free.
    void Update(Engine& engine) {
        const Time& time = engine.time();
        const float dt = time.deltaTime();
        const bool listening = AudioListener::AnyListening(engine);
        const float master = Unit(engine.audio().masterVolume());

        const Transform* ears = nullptr;
        // The main camera hears if there is one; otherwise the first enabled listener found does.
        if (Camera* camera = Camera::Main(engine)) {
            ears = &camera->transform();
        } else {
            for (AudioListener* listener : engine.FindObjectsOfType<AudioListener>()) {
                if (listener->enabled()) {
                    ears = &listener->transform();
                    break;
                }
            }
        }
        const Vector3 earPosition = PlaceListener(ears, dt);

        ReapOneShots();
        const bool frozen = time.timeScale() <= 0.0f;
        candidates.clear();
        for (AudioSource* source : engine.FindObjectsOfType<AudioSource>()) {
            Tracked& entry = tracked[source];
            if (entry.source.Get() != source) {
                entry = Tracked{};
                entry.source = source;
            }
            const Vector3 position = FiniteOr0(source->transform().position());
            entry.velocity = entry.placed && dt > 0.0f
                                 ? FiniteOr0((position - entry.lastPosition) / dt)
                                 : Vector3{};
            entry.lastPosition = position;
            entry.placed = true;
            // The count is stored even when the one-shot is then refused for mute or pause, so it
            // is dropped and not played late. The source keeps only its latest request, so at most
            // one starts per source and frame.
            if (source->oneShotCount() != entry.oneShotCount) {
                entry.oneShotCount = source->oneShotCount();
                const auto& shot = source->lastOneShot();
                const bool unpaused = source->ignoreListenerPause() || (listening && !frozen);
                if (shot && unpaused && !source->mute()) {
                    // `EffectiveVolume` would not do here, since it is 0 while the source's own
                    // clip is not playing. A volume of 0.5, a master of 0.8 and a scale of 2,
                    // limited to 1, give 0.4.
                    StartOneShot(shot->clip, source->volume() * master * Unit(shot->volumeScale),
                                 *source, position);
                }
            }
            const AudioClip* clip = source->clip();
            const float gain = Unit(source->EffectiveVolume());
            // A zero gain also covers sources that are stopped, paused, finished or muted, because
            // `EffectiveVolume` returns 0 for them.
            if (frozen || gain <= 0.0f || clip == nullptr || !clip->samples ||
                clip->samples->mono().empty()) {
                continue;
            }
            const float distance = (position - earPosition).Magnitude();
            // The gain is passed on without the distance, which OpenAL applies itself; only the
            // priority includes it. Otherwise distance would count twice.
            candidates.push_back(
                {&entry, gain, gain * Attenuation(source->spatialBlend(), distance)});
        }
        // Leaves before any voice is released, as a frozen frame has no candidates and every clip
        // would lose its voice.
        if (frozen) {
            HoldEverything();
            return;
        }
        ResumeOneShots();

        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });
        // Cannot wrap below zero, since each one-shot holds one of the `kMaxVoices` voices. Three
        // playing one-shots leave three voices fewer for clips.
        const std::size_t budget = static_cast<std::size_t>(kMaxVoices) - oneShots.size();
        for (std::size_t i = budget; i < candidates.size(); ++i) {
            Release(*candidates[i].tracked);
        }
        if (candidates.size() > budget) {
            candidates.resize(budget);
        }
        for (auto it = tracked.begin(); it != tracked.end();) {
            Tracked& entry = it->second;
            const bool heard = std::any_of(candidates.begin(), candidates.end(),
                                           [&](const Candidate& c) { return c.tracked == &entry; });
            // Takes the voice from clips that stopped or lost their place. It has to come before
            // the erase below, which would otherwise lose the voice along with the entry.
            if (!heard) {
                Release(entry);
            }
            // A source that is only hidden stays known, so its old one-shots stay old.
            if (!entry.source) {
                it = tracked.erase(it);
            } else {
                ++it;
            }
        }
        for (const Candidate& candidate : candidates) {
            Sound(*candidate.tracked, *candidate.tracked->source, candidate.gain);
        }
        // Comes last, when released voices have dropped their references to the samples.
        PruneBuffers();
    }

    // Mixes as many frames as the real time passed calls for and hands them to the sink. Without a
    // sink the device does its own mixing and there is nothing to do.
    void Render(float unscaledSeconds) {
        if (!sink || renderSamples == nullptr) {
            return;
        }
        owedFrames += static_cast<double>(unscaledSeconds) * kSampleRate;
        // Rounds down and keeps the rest: 800.6 owed frames render 800 and leave 0.6 for the next
        // call.
        auto frames = static_cast<std::size_t>(owedFrames);
        owedFrames -= static_cast<double>(frames);
        // Counted in stereo frames, hence twice as many values in the buffer. 2500 frames go out
        // as 1024, 1024 and 452.
        constexpr std::size_t kChunk = 1024;
        mixBuffer.resize(kChunk * 2);
        while (frames > 0) {
            const std::size_t count = std::min(frames, kChunk);
            renderSamples(device, mixBuffer.data(), static_cast<ALCsizei>(count));
            // The span is only good during the call, because the next chunk overwrites the buffer.
            sink(std::span<const std::int16_t>(mixBuffer.data(), count * 2));
            frames -= count;
        }
    }
};

OpenAlOutput::OpenAlOutput(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where `State` is complete, because destroying the `unique_ptr` needs its full
// definition.
OpenAlOutput::~OpenAlOutput() = default;

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDevice(Log& log) {
    QuietAudioLibraries();
    std::string whyNot;
    std::unique_ptr<OpenAl> library = LoadOpenAl(whyNot);
    if (library == nullptr) {
        log.Info("audio: OpenAL is not there (" + whyNot + "); the game runs silent");
        return nullptr;
    }
    auto state = std::make_unique<State>(std::move(library));
    // A null name asks for the default device.
    state->device = state->al.alcOpenDevice(nullptr);
    if (state->device == nullptr) {
        log.Info("audio: no sound device; the game runs silent");
        return nullptr;
    }
    // Pairs of name and value, ended by a 0 that OpenAL needs to find the end of the list.
    const ALCint attributes[] = {ALC_FREQUENCY, kSampleRate, 0};
    if (!state->Start(log, "the sound device", attributes)) {
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(state)));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(Log& log, Sink sink) {
    QuietAudioLibraries();
    std::string whyNot;
    std::unique_ptr<OpenAl> library = LoadOpenAl(whyNot);
    if (library == nullptr) {
        log.Info("audio: OpenAL is not there (" + whyNot + "); nothing is recorded");
        return nullptr;
    }
    // Stays valid after `library` is moved into the state below: the move hands over the pointer
    // and leaves the object in place.
    const OpenAl& al = *library;
    if (al.alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        log.Info("audio: OpenAL has no loopback mixing; nothing is recorded");
        return nullptr;
    }
    // Extension functions are looked up through `alcGetProcAddress`, and either can come back
    // null. Both are checked together below, where the state's destructor closes a device that did
    // open.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        al.alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto state = std::make_unique<State>(std::move(library));
    state->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        al.alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    state->device = open != nullptr ? open(nullptr) : nullptr;
    if (state->device == nullptr || state->renderSamples == nullptr) {
        log.Info("audio: OpenAL cannot open a loopback mix; nothing is recorded");
        return nullptr;
    }
    // Must match `Render`, which reads 16-bit values, two for each frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kSampleRate,
                                 0};
    state->sink = std::move(sink);
    if (!state->Start(log, "the loopback mix", attributes)) {
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(state)));
}

void OpenAlOutput::Attach(Engine& engine) {
    // One-shots asked before there was an output are not heard late.
    for (AudioSource* source : engine.FindObjectsOfType<AudioSource>(true)) {
        State::Tracked& entry = state_->tracked[source];
        // Without this reference `Update` would take the entry for a different source and reset
        // it, and the count stored below would be lost.
        entry.source = source;
        entry.oneShotCount = source->oneShotCount();
    }
}

// OpenAL calls act on the current context, so this output's own is selected first in case another
// output has selected its own. A negative or non-finite time renders nothing, though the voices
// are still updated.
void OpenAlOutput::EndFrame(Engine& engine, float unscaledSeconds) {
    state_->al.alcMakeContextCurrent(state_->context);
    state_->Update(engine);
    state_->Render(std::isfinite(unscaledSeconds) ? std::max(unscaledSeconds, 0.0f) : 0.0f);
}

// Counts the voices held, including those paused while the game is frozen.
int OpenAlOutput::voiceCount() const {
    int count = static_cast<int>(state_->oneShots.size());
    for (const auto& [key, entry] : state_->tracked) {
        count += entry.voice != 0 ? 1 : 0;
    }
    return count;
}

} // namespace engine
