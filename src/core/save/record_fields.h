#pragma once

// Field lists of saved records.
//
// Every saved record type (a currency amount, the level with its zones, the tutorial stage, ...) lists its
// persisted members once, in declaration order, with TOYSHOP_RECORD_FIELDS inside the class:
//
//     struct ZoneSave {                              // nested record: no base class needed
//         int id = 0;
//         bool isOpened = false;
//         TOYSHOP_RECORD_FIELDS(id, isOpened)
//     };
//     struct LevelSave : Velmora::ISaveObject {      // a keyed record of the save store
//         int CurrentLevelID = 0;                    // defaults are what a new game starts from
//         std::vector<ZoneSave> ZoneSaves;
//         TutorialStage SavedTutorialStage = {};     // an enumeration, stored as its integer
//         TOYSHOP_RECORD_FIELDS(CurrentLevelID, ZoneSaves, SavedTutorialStage)
//     };
//
//     LevelSave* level = Velmora::SaveController::GetSaveObject<LevelSave>("level");
//     // text: {"CurrentLevelID":0,"ZoneSaves":[{"id":0,"isOpened":true}],"SavedTutorialStage":3}
//
// That one line gives the record its JSON text (RecordJson, members named as the fields, in this order)
// and its binary form (RecordBinary); nothing else needs writing. A record derived from another record
// lists only its own members and names the base first: TOYSHOP_RECORD_FIELDS_WITH_BASE(TableSaveData, x).
//
// Member types that work out of the box: bool, every integer type, float, double, enumerations (stored
// as their integer value), std::string, Velmora::DateTime, std::vector<T> and std::array<T, N> of any of
// these, and other records (stored as nested objects). Any other type can be taught to the JSON form by
// specialising Velmora::RecordValue<T> (see record_json.h).
//
// A record type must be default-constructible, and copyable when it is used as a nested member.

/// Declares the persisted members of a record, in the order they are stored.
#define TOYSHOP_RECORD_FIELDS(...)                           \
    template <class ToyshopVisitor>                          \
    void VisitFields(ToyshopVisitor&& toyshopVisit) {        \
        TOYSHOP_FOR_EACH_(TOYSHOP_VISIT_FIELD_, __VA_ARGS__) \
    }                                                        \
    template <class ToyshopVisitor>                          \
    void VisitFields(ToyshopVisitor&& toyshopVisit) const {  \
        TOYSHOP_FOR_EACH_(TOYSHOP_VISIT_FIELD_, __VA_ARGS__) \
    }

/// As TOYSHOP_RECORD_FIELDS for a record that extends record `Base`: the base's members come first.
#define TOYSHOP_RECORD_FIELDS_WITH_BASE(Base, ...)           \
    template <class ToyshopVisitor>                          \
    void VisitFields(ToyshopVisitor&& toyshopVisit) {        \
        Base::VisitFields(toyshopVisit);                     \
        TOYSHOP_FOR_EACH_(TOYSHOP_VISIT_FIELD_, __VA_ARGS__) \
    }                                                        \
    template <class ToyshopVisitor>                          \
    void VisitFields(ToyshopVisitor&& toyshopVisit) const {  \
        Base::VisitFields(toyshopVisit);                     \
        TOYSHOP_FOR_EACH_(TOYSHOP_VISIT_FIELD_, __VA_ARGS__) \
    }

#define TOYSHOP_VISIT_FIELD_(member) toyshopVisit(#member, member);

// A preprocessor for-each (up to 256 arguments) built on repeated rescans.
#define TOYSHOP_PARENS_ ()
#define TOYSHOP_EXPAND_(...) \
    TOYSHOP_EXPAND3_(TOYSHOP_EXPAND3_(TOYSHOP_EXPAND3_(TOYSHOP_EXPAND3_(__VA_ARGS__))))
#define TOYSHOP_EXPAND3_(...) \
    TOYSHOP_EXPAND2_(TOYSHOP_EXPAND2_(TOYSHOP_EXPAND2_(TOYSHOP_EXPAND2_(__VA_ARGS__))))
#define TOYSHOP_EXPAND2_(...) \
    TOYSHOP_EXPAND1_(TOYSHOP_EXPAND1_(TOYSHOP_EXPAND1_(TOYSHOP_EXPAND1_(__VA_ARGS__))))
#define TOYSHOP_EXPAND1_(...) __VA_ARGS__
#define TOYSHOP_FOR_EACH_(macro, ...) \
    __VA_OPT__(TOYSHOP_EXPAND_(TOYSHOP_FOR_EACH_HELPER_(macro, __VA_ARGS__)))
#define TOYSHOP_FOR_EACH_HELPER_(macro, first, ...) \
    macro(first) __VA_OPT__(TOYSHOP_FOR_EACH_AGAIN_ TOYSHOP_PARENS_(macro, __VA_ARGS__))
#define TOYSHOP_FOR_EACH_AGAIN_() TOYSHOP_FOR_EACH_HELPER_

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace Velmora {

namespace detail {
struct AnyFieldVisitor {
    template <class Member>
    void operator()(const char*, Member&) const {}
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class>
inline constexpr bool ALWAYS_FALSE = false;
}  // namespace detail

/// A type that declared its persisted members with TOYSHOP_RECORD_FIELDS.
template <class T>
concept SaveRecord = std::is_default_constructible_v<T> && requires(T& record, const T& constRecord) {
    record.VisitFields(detail::AnyFieldVisitor{});
    constRecord.VisitFields(detail::AnyFieldVisitor{});
};

}  // namespace Velmora
