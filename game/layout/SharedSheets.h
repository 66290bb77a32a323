#pragma once

// A sprite sheet and the texture its frames come from.
struct SheetFiles {
    const char* plist;
    const char* texture;
};

// The sheets that more than one screen or dialog loads or draws digits from: one name for each file.
// A sheet of one screen alone keeps its name there.
namespace sheets {
inline constexpr SheetFiles kCommon{"MainMenu/CommonResource.plist", "MainMenu/CommonResource.pvr.ccz"};
inline constexpr SheetFiles kBottomBar{"Game/BottomLayer/BottomLayer.plist",
                                       "Game/BottomLayer/BottomLayer.pvr.ccz"};
inline constexpr SheetFiles kPriceDigits{"MainMenu/Store/PriceNumber.plist",
                                         "MainMenu/Store/PriceNumber.pvr.ccz"};
inline constexpr SheetFiles kScoreDigits{"Game/ScoreNumber.plist", "Game/ScoreNumber.pvr.ccz"};
inline constexpr SheetFiles kMainMenu{"MainMenu/MainMenu.plist", "MainMenu/MainMenu.pvr.ccz"};
inline constexpr SheetFiles kHistory{"MainMenu/HistoryRecordLayer.plist",
                                     "MainMenu/HistoryRecordLayer.pvr.ccz"};
inline constexpr SheetFiles kVideoGift{"Game/VideoGiftLayer.plist", "Game/VideoGiftLayer.pvr.ccz"};
inline constexpr SheetFiles kAlert{"Game/AlertLayer.plist", "Game/AlertLayer.pvr.ccz"};
} // namespace sheets
