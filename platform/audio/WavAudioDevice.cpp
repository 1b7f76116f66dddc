/*
 * Renders each mix into floats, converts them to 16-bit samples and appends these to the file.
 * Open writes a header that counts no samples, to hold the place; the destructor writes it again
 * with the final sizes. What Mix owes in fractions of a frame is carried in owed_ from call to
 * call.
 */
#include "platform/audio/WavAudioDevice.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

constexpr int kBytesPerSample = 2;
constexpr uint32_t kHeaderBytes = 44;

// Low byte first whatever the host's byte order: 44100 (0xAC44) in two bytes goes out as 44, then
// AC.
void PutLittle(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::unique_ptr<WavAudioDevice> WavAudioDevice::Open(const std::filesystem::path& file,
                                                     std::string& failure) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    failure = std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<WavAudioDevice> device(new WavAudioDevice(std::move(out)));
  device->WriteHeader();
  if (!device->file_) {
    failure = "the header could not be written";
    return nullptr;
  }
  return device;
}

WavAudioDevice::~WavAudioDevice() {
  // The header has a fixed length, so writing it over the first one leaves the samples behind it
  // untouched.
  file_.seekp(0);
  WriteHeader();
}

// The sizes count the frames written so far; the destructor writes it again.
void WavAudioDevice::WriteHeader() {
  const uint32_t data = static_cast<uint32_t>(framesWritten_) * kMixChannels * kBytesPerSample;
  file_.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes: 882 frames are 3528 bytes of data, which gives
  // 3564.
  PutLittle(file_, kHeaderBytes - 8 + data, 4);
  file_.write("WAVEfmt ", 8);
  PutLittle(file_, 16, 4);  // format block size
  PutLittle(file_, 1, 2);   // integer PCM
  PutLittle(file_, kMixChannels, 2);
  PutLittle(file_, kMixRate, 4);
  PutLittle(file_, kMixRate * kMixChannels * kBytesPerSample, 4);
  PutLittle(file_, kMixChannels * kBytesPerSample, 2);
  PutLittle(file_, 8 * kBytesPerSample, 2);
  file_.write("data", 4);
  PutLittle(file_, data, 4);
}

void WavAudioDevice::Mix(const AudioMix& mix, float realDeltaTime) {
  framer_.Build(mix, *frame_);
  owed_ += static_cast<double>(realDeltaTime) * kMixRate;
  // At 1/128 s a call 344.53125 frames are owed: 344 are rendered now, 0.53125 is carried, and the
  // next call renders 345. The 1e-6 counts a sum that rounding left just short of a whole frame as
  // whole.
  const auto frames = static_cast<int>(std::floor(owed_ + 1e-6));
  if (frames <= 0) return;
  owed_ -= frames;
  mixed_.resize(static_cast<size_t>(frames) * kMixChannels);
  pcm_.resize(mixed_.size());
  renderer_.Render(*frame_, mixed_.data(), frames);
  for (size_t i = 0; i < mixed_.size(); ++i) {
    pcm_[i] = static_cast<int16_t>(std::lrint(mixed_[i] * 32767.0f));
  }
  for (const int16_t sample : pcm_) PutLittle(file_, static_cast<uint16_t>(sample), 2);
  framesWritten_ += frames;
}

}  // namespace platform
