#pragma once
// The window's texts: its messages on the status line, the boxes and what is announced to
// assistive technology. The captions of its controls and menus are in main_form.h.

#include "kelpra_version.h"

namespace core {

// Refusals and boxes.
inline constexpr char kAskFileName[] = "ファイル名を指定してください。";
inline constexpr char kNameNotGivable[] = "upxに渡せないファイル名があります。";
// A command refused for its names: the first follows on the status line, and the pane
// lists them all under the command.
inline constexpr char kNameNotGivableFirst[] = "upxに渡せないファイル名があります: ";
inline constexpr char kNoMatchFirst[] = "一致するファイルがありません: ";
inline constexpr char kTooManyChosen[] = "選択したファイルが多すぎます。";
// Without the program's own path there is no packer beside it and no settings file.
inline constexpr char kProgramPathUnknown[] = "プログラムの場所を読み取れません。";
inline constexpr char kAboutText[] = "Kelpra Version " KELPRA_VERSION_SHORT " (C) 2026 Kelpra developers";
inline constexpr char kAboutCaption[] = "Kelpra";
// The About box's second line: where the settings are kept, the file's path after it.
inline constexpr char kAboutSettingsFile[] = "設定ファイル: ";

// Status texts of a run.
inline constexpr char kStatusStartFailed[] = "upxの起動に失敗しました。";
inline constexpr char kStatusRunning[] = "upxの実行中...";
inline constexpr char kStatusNoOutput[] = "upxの出力を取得できませんでした。";
inline constexpr char kStatusCut[] = "upxの出力の一部を省略しました。";
// Also the pane's last line after a stop.
inline constexpr char kStatusStopped[] = "upxを中止しました。";
// The pane's lines on a temporary file a stopped packer left: its name (and the name it
// was put in place of) follow.
inline constexpr char kTemporaryRemoved[] = "作りかけの一時ファイルを削除しました: ";
inline constexpr char kTemporaryRestored[] = "一時ファイルを元の名前に戻しました: ";
inline constexpr char kTemporaryNotRemoved[] = "一時ファイルを削除できませんでした: ";
inline constexpr char kTemporaryNotRestored[] = "一時ファイルを元の名前に戻せませんでした: ";
// Said to assistive technology where a run ends with a blank status line.
inline constexpr char kAnnounceFinished[] = "upxの実行が終わりました。";

}  // namespace core
