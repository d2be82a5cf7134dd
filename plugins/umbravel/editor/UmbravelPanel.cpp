/*
 * Builds the controls once; from then on refresh() carries the component's state to them, reading
 * the status snapshot and the parameters, relabelling what changed and advancing the stage. Files
 * arrive by two routes, the chooser opened by escolhe() and a drop on the panel, and both end in
 * usa(), which hands the file to the component. usa() does not show the new name itself: it
 * appears when a later refresh sees a different generation.
 */
#include "plugins/umbravel/editor/UmbravelPanel.h"

#include <vector>

#include "framework/editor/Gesture.h"
#include "platform/cf.h"
#include "platform/ui/open_panel.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/workspace.h"
#include "plugins/umbravel/editor/UmbravelFreak.h"
#include "plugins/umbravel/editor/UmbravelKnob.h"
#include "plugins/umbravel/editor/UmbravelLayout.h"
#include "plugins/umbravel/editor/UmbravelOpen.h"
#include "plugins/umbravel/editor/UmbravelPill.h"
#include "plugins/umbravel/editor/UmbravelStage.h"

namespace umbravel::editor {

namespace {

namespace ed = vorlano::editor;

// Gives an empty string for null or a failed conversion, which targetText() then shows as the
// invitation.
std::string utf8Of(CFStringRef s) {
  if (s == nullptr) return {};
  // The direct pointer may be null even for a valid string, so the copy below is a needed
  // fallback.
  if (const char* p = CFStringGetCStringPtr(s, kCFStringEncodingUTF8)) return p;
  // The maximum size leaves out the terminating zero, hence the extra byte.
  std::vector<char> buffer(size_t(CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8)) + 1);
  if (!CFStringGetCString(s, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingUTF8)) return {};
  return buffer.data();
}

}  // namespace

UmbravelPanel_vst3::UmbravelPanel_vst3(AudioUnit au) : Panel(au, kPanelSize, ed::kRefreshInterval) {
  setWantsLayer(true);
  registerForDraggedTypes({ui::PasteboardType::FileURL});

  // The stage fills the whole panel, so it goes in before the controls that sit over it.
  stage_ = std::make_shared<UmbravelStage_vst3>(kStageFrame);
  stage_->prepare();
  addSubview(stage_);

  freak_ = std::make_shared<UmbravelFreak_vst3>(kFreakFrame);
  freak_->setAu(au_);
  addSubview(freak_);

  // The actions reach the panel through a plain pointer: the panel outlives its subviews' use
  // of them, and its destructor takes them away in case a subview is kept elsewhere.
  open_ = std::make_shared<UmbravelOpen_vst3>(kTargetFrame);
  open_->setAbre([this] { escolhe(); });
  addSubview(open_);

  for (const KnobRow& k : kUpperKnobs)
    knobs_.push_back(knob<UmbravelKnob_vst3>(k.param, k.label, k.tint, k.radius, k.frame));
  for (const PillRow& p : kSentidoPills)
    pills_.push_back(pill<UmbravelPill_vst3>(p.param, p.index, p.label, p.tint, p.frame));
  for (int room = 1; room <= 8; ++room) {
    // Rooms 1 to 7 keep their number and 8 becomes 0, so the last pill built is the user's room;
    // meu_ below relies on that order.
    const int index = room % 8;  // the user's own room comes last
    pills_.push_back(pill<UmbravelPill_vst3>(kLugar, index, kRoomNames[index], roomTint(index), kRoomFrames[index]));
  }
  meu_ = pills_.back();
  meu_->setLabel(std::string(meuLabel(false)));
  meu_->setAbre([this] { escolhe(); });
  for (const KnobRow& k : kLowerKnobs)
    knobs_.push_back(knob<UmbravelKnob_vst3>(k.param, k.label, k.tint, k.radius, k.frame));

  addLogo(kLogoFrame);
  // Must come last, since it uses open_, meu_ and stage_.
  refresh();
}

UmbravelPanel_vst3::~UmbravelPanel_vst3() {
  open_->setAbre(nullptr);
  meu_->setAbre(nullptr);
}

EstadoLugar UmbravelPanel_vst3::readEstado() const {
  uint8_t bytes[kEstadoBytes] = {};
  UInt32 size = kEstadoBytes;
  // The size is checked as well as the status, because decoding reads all 272 bytes. On failure
  // the default snapshot stands in: no recording, silent meter, generation 0.
  if (AudioUnitGetProperty(au_, kPropEstado, kAudioUnitScope_Global, 0, bytes, &size) != noErr ||
      size != kEstadoBytes) {
    return {};
  }
  return umbravel::readEstado(bytes);
}

std::string UmbravelPanel_vst3::recordingName() const {
  CFStringRef name = nullptr;
  UInt32 size = sizeof name;
  if (AudioUnitGetProperty(au_, kPropNome, kAudioUnitScope_Global, 0, &name, &size) != noErr || name == nullptr)
    return {};
  // The text is copied out before the release, as the string's own characters may go with it. This
  // function owns the reference it was given.
  std::string text = utf8Of(name);
  CFRelease(name);
  return text;
}

void UmbravelPanel_vst3::refresh() {
  const double dt = animationStep();
  const double now = ui::mediaTime();
  estado_ = readEstado();
  const bool changed = ed::pollParameters(au_, seen_);
  const uint32_t generation = estado_.generation;
  // A recording can change while the parameters stay put, so the generation is compared too.
  // versao_ is updated only in the next block, so both tests see the same difference.
  if (changed || generation != versao_) {
    meu_->setTemMeu(estado_.hasRecording);
    meu_->setLabel(std::string(meuLabel(estado_.hasRecording)));
    redrawControls();
  }
  // aviso_ is 0 when no failure message is pending, otherwise the media time at which it ends. A
  // new generation replaces the message at once, without waiting for that time.
  if (generation != versao_ || (aviso_ != 0 && now >= aviso_)) {
    versao_ = generation;
    aviso_ = 0;
    open_->setTexto(targetText(estado_.hasRecording, estado_.hasRecording ? recordingName() : std::string()));
    open_->setToolTip(kTargetHint);
    open_->setNeedsDisplay(true);
  }
  const bool calm = ui::accessibilityDisplayShouldReduceMotion();
  // Percentages become factors for the stage, so a "Tamanho" of 250 arrives as 2.5.
  quadro_ = Quadro{shownRoom(seen_[kLugar], estado_.hasRecording),
                   seen_[kTamanho] / 100,
                   seen_[kCauda] / 100,
                   seen_[kEnjoo] / 100,
                   seen_[kLargura] / 100,
                   estado_.meter,
                   seen_[kContrario] > 0.5,
                   calm,
                   estado_.envelope};
  stage_->tick(dt, quadro_);
}

// Import and room change share one gesture on "Lugar". Room 0 is selected only after the component
// has accepted the file, so a refused one leaves the current room selected.
bool UmbravelPanel_vst3::usa(const std::string& path) {
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
                                                         CFIndex(path.size()), false);
  // Starts as an error so that a path that yields no URL also ends in showFailure().
  OSStatus status = kAudio_ParamError;
  ed::withGesture(au_, kLugar, [&] {
    if (url == nullptr) return;
    status = AudioUnitSetProperty(au_, kPropArquivo, kAudioUnitScope_Global, 0, &url, sizeof url);
    if (status == noErr) ed::setParameter(au_, kLugar, 0);
  });
  if (url != nullptr) CFRelease(url);
  if (status != noErr) showFailure();
  return status == noErr;
}

void UmbravelPanel_vst3::showFailure() {
  open_->setTexto(kTargetFailed);
  open_->setNeedsDisplay(true);
  // A failure at time 10 stays up until the first refresh at or after 14.
  aviso_ = ui::mediaTime() + kFailureSeconds;
  ui::beep();
}

void UmbravelPanel_vst3::escolhe() {
  auto chooser = ui::OpenPanel::openPanel();
  chooser->setAllowedContentTypes({ui::ContentType::audio()});
  chooser->setMessage(kChooserMessage);
  chooser->setPrompt(kChooserPrompt);
  // The answer comes later, perhaps after the editor has closed, so the callback holds the panel
  // weakly and does nothing once it is gone.
  std::weak_ptr<ui::View> weak = weak_from_this();
  std::weak_ptr<ui::OpenPanel> weakChooser = chooser;  // the chooser keeps itself while it is shown
  chooser->begin([weak, weakChooser](ui::OpenPanel::Response response) {
    const auto self = weak.lock();
    const auto answered = weakChooser.lock();
    if (!self || !answered) return;
    auto& panel = static_cast<UmbravelPanel_vst3&>(*self);
    // Without a chooser on this desktop the click would otherwise do nothing at all.
    if (response == ui::OpenPanel::Response::Unavailable) panel.showFailure();
    if (response != ui::OpenPanel::Response::OK) return;
    if (const auto url = answered->URL()) panel.usa(*url);
  });
}

// Takes the first audio file of a drag and ignores the others; an empty result means there is
// nothing to accept.
std::string UmbravelPanel_vst3::arquivoDe(const ui::DraggingInfo& info) {
  const std::vector<std::string> files = info.draggingPasteboard().readFileURLs({ui::ContentType::audio()});
  return files.empty() ? std::string() : files.front();
}

ui::DragOperation UmbravelPanel_vst3::draggingEntered(ui::DraggingInfo& info) {
  if (arquivoDe(info).empty()) return ui::DragOperation::None;
  open_->setAlvo(true);
  open_->setNeedsDisplay(true);
  return ui::DragOperation::Copy;
}

bool UmbravelPanel_vst3::performDragOperation(ui::DraggingInfo& info) {
  // The file is read again from the drag, since draggingEntered() keeps only the highlight. The
  // result is true only if the import succeeded.
  const std::string file = arquivoDe(info);
  return !file.empty() && usa(file);
}

// Takes back the highlight set by draggingEntered(); the target then shows its stored text again.
void UmbravelPanel_vst3::soltou() {
  open_->setAlvo(false);
  open_->setNeedsDisplay(true);
}

}  // namespace umbravel::editor
