// The event sounds a step of playing starts: StartSound and StartSound2 tags
// of the frames sprites enter, and the sounds of buttons changing state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buttons.h"
#include "ControlTags.h"
#include "FixtureMovie.h"
#include "MoviePlayer.h"
#include "SoundTags.h"
#include "SpriteTag.h"
#include "TagsItem.h"

namespace {

constexpr uint16_t SoundId = 40;

// Appends a tag of the given code to `tags` and returns it as T; the cast is unchecked, so T must
// be the class that code creates.
template <class T>
T& Append(CTagsItem& tags, uint16_t code) {
    tags.Add(code);
    return static_cast<T&>(*tags.GetAt(tags.GetSize() - 1));
}

// Keeps only the sound ids, in the order the starts came, so expectations can be plain id lists.
std::vector<uint16_t> Ids(const std::vector<SoundStart>& starts) {
    std::vector<uint16_t> ids;
    for (const SoundStart& start : starts) ids.push_back(start.sound);
    return ids;
}

// A movie defining sound 40 as class "Ding" (and binding "Picture" to an
// id that is no sound), whose 3 frames show a 2-frame sprite; the sprite's second frame holds what `fill` adds.
template <class Fill>
std::vector<uint8_t> SpriteMovie(Fill&& fill) {
    FixtureMovie movie(20, 20);
    CTagsItem& tags = *movie.m_Movie.m_pTags;
    // Sound 40 is defined here; id 41 never is, which is what makes "Picture" a class name that
    // resolves to no sound.
    Append<CDefineSoundTag>(tags, 14).m_SoundID = SoundId;
    auto& classes = Append<CSymbolClassTag>(tags, 76);
    for (const auto& [id, name] : {std::pair(SoundId, "Ding"), std::pair(uint16_t{41}, "Picture")}) {
        // Add(0) appends an empty record that is then taken back as the map's last item and
        // filled, one per name pair.
        classes.m_pMap->Add(0);
        auto& binding = static_cast<CIdNameRecordItem&>(*classes.m_pMap->GetAt(classes.m_pMap->GetSize() - 1));
        binding.m_ID = id;
        binding.m_pName->SetText(name);
    }
    const uint16_t sprite = movie.BeginSprite();
    // BeginSprite leaves the sprite's definition as the last tag, so its control tags are reached
    // through it; `fill` runs after the first ShowFrame, so what it adds lands in the sprite's
    // second frame.
    CTagsItem& inside = *static_cast<CDefineSpriteTag&>(*tags.GetAt(tags.GetSize() - 1)).m_pControlTags;
    movie.ShowFrame();
    fill(inside);
    movie.ShowFrame();
    movie.EndSprite();
    movie.Place(1, sprite);
    // Three timeline frames let the 2-frame sprite go first, second, first, second across the load
    // and three steps.
    for (int i = 0; i < 3; ++i) movie.ShowFrame();
    return movie.Bytes();
}

TEST(SoundStartsTest, SpriteFramesReportTheirStartsWhenPlayedForward) {
    const auto startSound = [](int count) {
        return [count](CTagsItem& inside) {
            for (int i = 0; i < count; ++i) Append<CStartSoundTag>(inside, 15).m_SoundID = SoundId;
        };
    };
    const auto startClass = [](const char* name) {
        return [name](CTagsItem& inside) { Append<CStartSound2Tag>(inside, 89).m_pSoundClassName->SetText(name); };
    };
    struct Case {
        std::string name;
        std::vector<uint8_t> movie;
        size_t starts;  // when the sprite enters its second frame
    } cases[] = {
        {"StartSound", SpriteMovie(startSound(1)), 1},
        {"bounded", SpriteMovie(startSound(100)), SoundStarts::MaxPerStep},
        {"known class", SpriteMovie(startClass("Ding")), 1},
        {"unknown class", SpriteMovie(startClass("Dong")), 0},
        {"class of no sound", SpriteMovie(startClass("Picture")), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoviePlayer player;
        ASSERT_TRUE(player.Load(c.movie));
        // Loading enters the sprite's first frame, which holds no start tags.
        EXPECT_TRUE(player.TakeSoundStarts().empty());
        player.Step();
        const std::vector<uint16_t> second = Ids(player.TakeSoundStarts());
        // With 100 StartSound tags the expected list is capped at MaxPerStep copies of sound 40;
        // the unknown and soundless class names give an empty list.
        EXPECT_EQ(second, std::vector<uint16_t>(c.starts, SoundId));
        // The sprite goes back to its first frame, then enters its second
        // again; a step back replays without sound.
        player.Step();
        EXPECT_TRUE(player.TakeSoundStarts().empty());
        player.Step();
        EXPECT_EQ(player.TakeSoundStarts().size(), c.starts);
        player.GoToFrame(2);
        EXPECT_TRUE(player.TakeSoundStarts().empty());
    }
}

TEST(SoundStartsTest, ButtonStateChangesReportTheirSounds) {
    FixtureMovie movie(100, 50);
    const uint16_t up = movie.AddRectangles({{QRect(0, 0, 40, 40), Qt::red}});
    const uint16_t over = movie.AddRectangles({{QRect(0, 0, 40, 40), Qt::blue}});
    const uint16_t button = movie.AddButton(up, over);
    // Sounds 10 to 13 belong to the four state changes in turn; the moves below expect 11 entering
    // over, 12 on press, 13 on release and 10 on leaving.
    auto& sounds = Append<CDefineButtonSoundTag>(*movie.m_Movie.m_pTags, 17);
    sounds.m_CharacterID = button;
    sounds.m_ButtonSoundChar0 = 10;
    sounds.m_ButtonSoundChar1 = 11;
    sounds.m_ButtonSoundChar2 = 12;
    sounds.m_ButtonSoundChar3 = 13;
    // Only the third state change's sound info asks to stop, so only sound 12 is expected to carry
    // `stop`.
    sounds.m_pButtonSoundInfo2->m_SyncStop = true;
    movie.Place(1, button, QPoint(10, 5));
    movie.ShowFrame();
    MoviePlayer player;
    ASSERT_TRUE(player.Load(movie.Bytes()));
    // Positions are pixels times 20: pixel (20, 20) falls on the 40-pixel square placed at (10,
    // 5), and pixel (80, 20) lies beyond it.
    const QPointF inside(20 * 20, 20 * 20), outside(80 * 20, 20 * 20);
    struct Move {
        QPointF at;
        bool held;
        std::vector<uint16_t> sounds;
    } moves[] = {
        {inside, false, {11}},  {inside, true, {12}}, {inside, false, {13}},
        {outside, false, {10}}, {outside, false, {}},
    };
    // Moves run in order against one player, so each expectation depends on the state the previous
    // move left; the last move outside changes nothing and starts no sound.
    for (const Move& move : moves) {
        player.Pointer(move.at, move.held);
        const std::vector<SoundStart> starts = player.TakeSoundStarts();
        EXPECT_EQ(Ids(starts), move.sounds);
        for (const SoundStart& start : starts) EXPECT_EQ(start.stop, start.sound == 12);
    }
}

}  // namespace
