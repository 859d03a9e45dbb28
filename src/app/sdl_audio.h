#pragma once

#include "platform/audio.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <string>

namespace grumb {

class Log;

// Plays the clips in assets/sounds/<name>.wav through SDL_mixer. Without an audio device it falls back
// to SDL's dummy driver, and failing that stays silent: missing sound never stops the game.
class SdlAudio final : public Audio {
public:
    SdlAudio(std::filesystem::path folder, Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playEffect(std::string_view clip, float volume) override;
    void playMusic(std::string_view clip, float volume) override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    bool open() const { return open_; }

private:
    Mix_Chunk* chunk(std::string_view clip);

    std::filesystem::path folder_;
    Log& log_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    Mix_Music* music_ = nullptr;
    std::string musicName_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

} // namespace grumb
