// The token list against a plain vector: long random sequences of appends and cuts, with
// the cut-off tokens handed to another list that is then cut and grown in turn. The lists
// hold thousands of tokens, so cuts fall at chunk starts, inside chunks and at the ends.

#include "engine/ecTokenList.h"

#include <QRandomGenerator>

#include <functional>
#include <utility>

namespace {

struct Tok {
    int start, end, id;
    bool operator==(const Tok&) const = default;
};

TSyntToken Make(const Tok& t)
{
    TSyntToken token(nullptr, t.start, t.end);
    token.SetTokenType(t.id);
    return token;
}

void Append(TTokenList& list, std::vector<Tok>& model, QRandomGenerator& rng, int n, int& nextId)
{
    int pos = model.empty() ? int(rng.bounded(3)) : model.back().end;
    for (int i = 0; i < n; ++i) {
        const Tok t{pos + int(rng.bounded(3)), 0, nextId++};
        const Tok full{t.start, t.start + 1 + int(rng.bounded(4)), t.id};
        list.Add(Make(full));
        model.push_back(full);
        pos = full.end;
    }
}

// The model's answers, by linear search.
int ModelPrior(const std::vector<Tok>& m, int pos)
{
    int r = -1;
    for (int i = 0; i < int(m.size()) && m[i].start <= pos; ++i)
        r = i;
    return r;
}

int ModelNext(const std::vector<Tok>& m, int pos)
{
    for (int i = 0; i < int(m.size()); ++i)
        if (m[i].end > pos)
            return i;
    return -1;
}

void Check(const TTokenList& list, const std::vector<Tok>& model, QRandomGenerator& rng, const std::string& where)
{
    ASSERT_EQ(list.Count(), int(model.size())) << where;
    ASSERT_EQ(list.IsEmpty(), model.empty()) << where;
    for (int i = 0; i < list.Count(); ++i) {
        const TSyntToken& t = list[i];
        ASSERT_EQ((Tok{t.StartPos(), t.EndPos(), t.TokenType()}), model[size_t(i)]) << where << " at " << i;
        // Reading back from a token stays inside the list and sees the tokens before it.
        int before = -1;
        const TSyntToken* run = list.RunBack(i, before);
        ASSERT_EQ(run, &t) << where << " at " << i;
        ASSERT_TRUE(before >= 0 && before <= i) << where << " at " << i;
        for (int b = 1; b <= before; b += std::max(1, before - 1))
            ASSERT_EQ(run[-b].TokenType(), model[size_t(i - b)].id) << where << " at " << i << " back " << b;
    }
    if (!model.empty()) {
        ASSERT_EQ(list.Last().TokenType(), model.back().id) << where;
    }
    const int span = model.empty() ? 10 : model.back().end + 5;
    for (int k = 0; k < 40; ++k) {
        const int pos = int(rng.bounded(span + 3)) - 2;
        const int prior = ModelPrior(model, pos);
        const int next = ModelNext(model, pos);
        ASSERT_EQ(list.PriorAt(pos), prior) << where << " pos " << pos;
        ASSERT_EQ(list.NextAt(pos), next) << where << " pos " << pos;
        ASSERT_EQ(list.RangeAt(pos), prior >= 0 && pos < model[size_t(prior)].end ? prior : -1) << where << " pos " << pos;
    }
    EXPECT_THROW(list.Items(list.Count()), EListError) << where;
}

// Cuts both the list and the model at pos; the removed tail goes to the saved side when
// asked.
void Cut(TTokenList& list, std::vector<Tok>& model, int pos, TTokenList* saved, std::vector<Tok>* savedModel)
{
    const int i = ModelNext(model, pos);
    const int expected = i >= 0 ? std::min(pos, model[size_t(i)].start) : pos;
    EXPECT_EQ(list.ClearFromPos(pos, saved), expected);
    if (i < 0)
        return;
    if (saved) {
        savedModel->assign(model.begin() + i, model.end());
    }
    model.resize(size_t(i));
}

}  // namespace

TEST(TokenList, CutsAndHandOversMatchAPlainVector)
{
    QRandomGenerator rng(77);
    for (int round = 0; round < 12; ++round) {
        const std::string r = "round " + std::to_string(round);
        TTokenList list;
        std::vector<Tok> model;
        int nextId = 1;
        Append(list, model, rng, 9000 + int(rng.bounded(4000)), nextId);
        Check(list, model, rng, r + " built");

        // An edit: the tail moves to the saved list, which lines up with a chunk or not.
        TTokenList saved;
        std::vector<Tok> savedModel;
        const int cut = round == 0 ? -1 : int(rng.bounded(model.back().end + 4));
        Cut(list, model, cut, &saved, &savedModel);
        Check(list, model, rng, r + " kept");
        Check(saved, savedModel, rng, r + " saved");

        // The parse goes on after the cut; the saved list is cut again (with and without a
        // receiver) and grows too, starting inside its first chunk.
        Append(list, model, rng, int(rng.bounded(6000)), nextId);
        Check(list, model, rng, r + " reparsed");
        if (!savedModel.empty()) {
            const int again = savedModel.front().start + int(rng.bounded(savedModel.back().end - savedModel.front().start + 2));
            TTokenList third;
            std::vector<Tok> thirdModel;
            Cut(saved, savedModel, again, round % 2 ? &third : nullptr, &thirdModel);
            Check(saved, savedModel, rng, r + " saved cut");
            if (round % 2)
                Check(third, thirdModel, rng, r + " third");
            Append(saved, savedModel, rng, int(rng.bounded(5000)), nextId);
            Check(saved, savedModel, rng, r + " saved grown");
        }

        // A second edit drops what follows it.
        Cut(list, model, int(rng.bounded(model.empty() ? 4 : model.back().end + 4)), nullptr, nullptr);
        Check(list, model, rng, r + " dropped");
        list.Clear();
        model.clear();
        Check(list, model, rng, r + " cleared");
        Append(list, model, rng, 5000, nextId);
        Check(list, model, rng, r + " refilled");
    }
}

// Painting asks position after position from left to right, far past the last token
// after an edit, and jumps back for the next line: the remembered token must follow every
// step and never answer for a place it no longer holds.
TEST(TokenList, WalksAnswerAsSearches)
{
    QRandomGenerator rng(5);
    for (int round = 0; round < 6; ++round) {
        TTokenList list;
        std::vector<Tok> model;
        int nextId = 1;
        Append(list, model, rng, 1 + int(rng.bounded(400)), nextId);
        const int end = model.back().end;
        int pos = -2;
        for (int step = 0; step < 4000; ++step) {
            const std::string where = "round " + std::to_string(round) + " pos " + std::to_string(pos);
            const int prior = ModelPrior(model, pos);
            ASSERT_EQ(list.PriorAt(pos), prior) << where;
            ASSERT_EQ(list.NextAt(pos), ModelNext(model, pos)) << where;
            ASSERT_EQ(list.RangeAt(pos), prior >= 0 && pos < model[size_t(prior)].end ? prior : -1) << where;
            // Mostly small steps forward (a repeat among them), now and then a jump back.
            pos = rng.bounded(20) == 0 ? int(rng.bounded(end + 8)) - 2 : pos + int(rng.bounded(6));
            if (pos > end + 30)
                pos = int(rng.bounded(end + 1));
        }
    }
}

TEST(TokenList, RefusesATokenOverlappingTheLastOne)
{
    TTokenList list;
    list.Add(Make({0, 5, 1}));
    EXPECT_THROW(list.Add(Make({4, 6, 2})), EListError);
    list.Add(Make({5, 6, 3}));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ClearFromPos(100), 100);
    EXPECT_EQ(list.Count(), 2);
}

// The analysis reads the newest tokens again only when the count moved: every way of
// changing the list must move it, and reading must not.
TEST(TokenList, ChangeCountMovesWithEveryChangeAndOnlyThen)
{
    TTokenList list;
    TTokenList tail;
    const std::function<void()> reads[] = {
        [&] { (void)std::as_const(list).Items(0); },
        [&] { (void)list[1]; },
        [&] { (void)list.RangeAt(3); },
        [&] { (void)list.ClearFromPos(100); },  // past the last token: nothing goes
        // The rule a token names is not read by the steps that compare the count.
        [&] { list.SetRule(2, nullptr); },
    };
    const std::function<void()> changes[] = {
        [&] { list.Add(Make({list.Last().EndPos(), list.Last().EndPos() + 1, 9})); },
        [&] { list.Items(0).SetTokenType(7); },
        [&] { list.ClearFromPos(list.Last().StartPos(), &tail); },
        [&] { list.Clear(); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        list.Clear();
        for (int p = 0; p < 10; p += 2)
            list.Add(Make({p, p + 2, p}));
        const quint64 before = list.Changes();
        for (const auto& read : reads)
            read();
        EXPECT_EQ(list.Changes(), before) << "a read moved it";
        changes[i]();
        EXPECT_NE(list.Changes(), before) << "change " << i;
    }
    // The list that took the cut-off tokens changed too.
    const quint64 tailBefore = tail.Changes();
    list.Add(Make({0, 1, 1}));
    list.Add(Make({1, 2, 2}));
    list.ClearFromPos(1, &tail);
    EXPECT_NE(tail.Changes(), tailBefore);
}

// Block rules share a run of tokens one of them walked back over: it must be given back
// for the same token and type set only, and never once the list changed (a token of the
// run may have taken another type, or the list was cut and grown back to the same count).
TEST(TokenList, AKeptRunIsForgottenAtEveryChange)
{
    TTokenList list;
    TTokenList tail;
    const std::function<void()> changes[] = {
        [&] { list.Add(Make({list.Last().EndPos(), list.Last().EndPos() + 1, 2})); },
        [&] { list.Items(3).SetTokenType(7); },
        [&] {
            list.ClearFromPos(list.Last().StartPos(), &tail);
            list.Add(Make({8, 10, 2}));
        },
        [&] {
            list.ClearFromPos(list.Last().StartPos());
            list.Add(Make({8, 10, 2}));
        },
        [&] {
            list.Clear();
            for (int p = 0; p < 10; p += 2)
                list.Add(Make({p, p + 2, 2}));
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        list.Clear();
        for (int p = 0; p < 10; p += 2)
            list.Add(Make({p, p + 2, 2}));
        list.KeepTypeRun(4, 0x6, 1, 0x4);
        const TTokenList::TTypeRun* run = list.KnownTypeRun(4, 0x6);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->Start, 1);
        EXPECT_EQ(run->Passed, 0x4u);
        EXPECT_EQ(list.KnownTypeRun(3, 0x6), nullptr);
        EXPECT_EQ(list.KnownTypeRun(4, 0x4), nullptr);
        (void)std::as_const(list).Items(2);
        (void)list.RangeAt(3);
        EXPECT_NE(list.KnownTypeRun(4, 0x6), nullptr) << "a read forgot it";
        changes[i]();
        EXPECT_EQ(list.KnownTypeRun(4, 0x6), nullptr) << "change " << i;
    }
}
