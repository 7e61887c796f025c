#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gesture_agent/overlay/note_text_painter.h"
#include "gesture_agent/overlay/note_text_source.h"

namespace gesture {

// Note texts drawn by a short-lived helper process, the agent's own program started with
// kArgument: the fonts, the font configuration and the text layout machinery a note needs are
// then loaded in the helper for a moment instead of staying mapped in an agent that idles for
// hours. A picture is missing until the helper has sent it. Should the helper not start, not
// answer in time or answer bytes that are no picture, the texts are drawn in this process from
// then on (logged).
class NoteTextHelper : public NoteTextSource {
 public:
  static constexpr char kArgument[] = "--note-texts";

  // `program` is the agent's program.
  explicit NoteTextHelper(std::string program);
  ~NoteTextHelper() override;
  NoteTextHelper(const NoteTextHelper&) = delete;
  NoteTextHelper& operator=(const NoteTextHelper&) = delete;

  // NoteTextSource:
  const NoteTextPicture* find(const std::string& text, double device_pixel_ratio) override;
  void prepare(const std::vector<std::string>& texts, double device_pixel_ratio) override;

  // The helper's whole life, for the program's main when it is started with kArgument (with a
  // GUI application of the offscreen platform): reads requests on standard input until it ends
  // and answers each with its picture on standard output. Returns the exit status.
  static int run();

 private:
  using Key = std::pair<std::string, double>;

  // Asks for the picture of `key` unless it is there or on its way.
  void ask(const Key& key);
  // Starts a helper for the texts asked since the last one, when none runs.
  void startNext();
  static int onReadable(int fd, unsigned int condition, void* self);
  static int onTimeout(void* self);
  // Takes the pictures read so far; false when the bytes are no picture.
  bool takePictures();
  // The running helper has answered everything.
  void finishRun();
  // From now on the texts are drawn here.
  void fail(const char* why);
  void stopRun();

  std::string program_;
  std::map<Key, NoteTextPicture> pictures_;
  std::vector<Key> waiting_;  // asked, not yet sent to a helper
  std::vector<Key> sent_;     // to the running helper, in the order it answers
  size_t answers_ = 0;        // of sent_ taken so far
  std::string received_;
  int pid_ = 0;
  int output_fd_ = -1;
  unsigned int read_source_ = 0;
  unsigned int timeout_source_ = 0;
  bool failed_ = false;
  NoteTextPainter here_;
};

}  // namespace gesture
