#pragma once
// The window's texts: its messages on the status line, the boxes and what is announced to
// assistive technology. The captions of its controls and menus are in main_form.h.

#include <string>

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

// The general error report's words for a settings file that cannot be written (with the
// system's reason where it told one) and for one too large to be read; the report adds its
// full stop.
inline std::string CannotWriteText(const std::string& path, const std::string& reason)
{
    return path + " に書き込めません" + (reason.empty() ? "" : ": " + reason);
}
inline std::string TooLargeText(const std::string& path)
{
    return path + " は大きすぎて設定ファイルとして使えません";
}

// The open dialog's filters: programs, and where programs carry no extension every file.
inline constexpr char kFilterPrograms[] = "実行可能ファイル";
inline constexpr char kFilterAllFiles[] = "すべてのファイル";

// Status texts of a run.
inline constexpr char kStatusStartFailed[] = "upxの起動に失敗しました。";
inline constexpr char kStatusRunning[] = "upxの実行中...";
inline constexpr char kStatusNoOutput[] = "upxの出力を取得できませんでした。";
inline constexpr char kStatusCut[] = "upxの出力の一部を省略しました。";
// Also the pane's last line after a stop.
inline constexpr char kStatusStopped[] = "upxを中止しました。";
// The pane's lines after a stop, one for each file of the run that is not as it was; its
// name follows. A file the stopped packer was making and left unfinished, removed (or not):
inline constexpr char kTemporaryRemoved[] = "作りかけの一時ファイルを削除しました: ";
inline constexpr char kTemporaryNotRemoved[] = "作りかけの一時ファイルを削除できませんでした: ";
// A file of the run the packer finished before the stop:
inline constexpr char kFilePacked[] = "圧縮済みです: ";
inline constexpr char kFileUnpacked[] = "展開済みです: ";
inline constexpr char kFileRewritten[] = "upxが書き換え済みです: ";
// Where the packer could not be ended between two steps: a file changed, left as it is.
inline constexpr char kFileChanged[] = "変更されたまま残っています: ";
// A file of the run that is gone, and a file made during the run (by the packer or not),
// both left as they are.
inline constexpr char kFileGone[] = "なくなっています: ";
inline constexpr char kFileMade[] = "実行中にできたファイルを残しています: ";
// How a run ended where not well: the cause of an abnormal end (a signal with its number
// and name, or an exception code), or the exit status.
inline std::string AbnormalEndLine(const std::string& cause)
{
    return "upxが異常終了しました（" + cause + "）。";
}
inline constexpr char kSignalCause[] = "シグナル ";
inline constexpr char kExceptionCause[] = "例外コード ";
inline std::string ErrorExitText(int code)
{
    return "upxはエラーで終了しました（終了コード " + std::to_string(code) + "）。";
}
// The pane's last lines where a stream was cut at its limit, with the bytes left out.
inline std::string OutputLeftOutLine(const std::string& bytes)
{
    return "（upxの出力の残り " + bytes + " バイトを省略しました）";
}
inline std::string ErrorOutputLeftOutLine(const std::string& bytes)
{
    return "（upxのエラー出力の残り " + bytes + " バイトを省略しました）";
}
// The running status line's pass of all passes ("パス 3/9").
inline constexpr char kPass[] = "パス ";

// Said to assistive technology where a run ends with a blank status line.
inline constexpr char kAnnounceFinished[] = "upxの実行が終わりました。";

}  // namespace core
