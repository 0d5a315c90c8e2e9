// Property types of address-book records and the bits of a person's flags.
#pragma once

namespace platform {

enum ABPropertyType : int {
    kABErrorInProperty = 0, // unknown property, or a value of no single type
    kABStringProperty = 1,
    kABIntegerProperty = 2,
    kABRealProperty = 3,
    kABDateProperty = 4,
    kABArrayProperty = 5,
    kABDictionaryProperty = 6,
    kABDataProperty = 7,
    kABMultiValueMask = 0x100,
    kABMultiStringProperty = kABMultiValueMask | kABStringProperty,
    kABMultiIntegerProperty = kABMultiValueMask | kABIntegerProperty,
    kABMultiRealProperty = kABMultiValueMask | kABRealProperty,
    kABMultiDateProperty = kABMultiValueMask | kABDateProperty,
    kABMultiArrayProperty = kABMultiValueMask | kABArrayProperty,
    kABMultiDictionaryProperty = kABMultiValueMask | kABDictionaryProperty,
    kABMultiDataProperty = kABMultiValueMask | kABDataProperty,
};

// The value of kABPersonFlags: how the card shows and how it orders names.
inline constexpr int kABShowAsMask = 07;
inline constexpr int kABShowAsPerson = 00;
inline constexpr int kABShowAsCompany = 01;
inline constexpr int kABNameOrderingMask = 070;
inline constexpr int kABDefaultNameOrdering = 00;
inline constexpr int kABFirstNameFirst = 040;
inline constexpr int kABLastNameFirst = 020;

} // namespace platform
