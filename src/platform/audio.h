#pragma once

#include <string>
#include <string_view>

namespace grumb {

// Sound playback by clip name. The desktop build plays through SDL_mixer; without an audio device,
// and in tests, it stays silent.
class Audio {
public:
    virtual ~Audio() = default;
    // Plays a clip once on the effects channel.
    virtual void playEffect(std::string_view clip, float volume = 1.0f) = 0;
    // Loops a clip as music; an empty name stops the music.
    virtual void playMusic(std::string_view clip, float volume = 1.0f) = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Volume of every effect played from now on (the effects switch of the settings).
    virtual void setEffectsVolume(float volume) = 0;
};

// Plays nothing; remembers the last effect for tests.
class SilentAudio final : public Audio {
public:
    void playEffect(std::string_view clip, float) override {
        lastEffect.assign(clip);
        ++effectsPlayed;
    }
    void playMusic(std::string_view clip, float) override { music.assign(clip); }
    void setMusicVolume(float volume) override { musicVolume = volume; }
    void setEffectsVolume(float volume) override { effectsVolume = volume; }

    std::string lastEffect;
    int effectsPlayed = 0;
    std::string music;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
};

} // namespace grumb
