/*
 * Holds two lists that expand to nothing until a caller passes a macro as X, which is then applied
 * to each name in turn. GameStates.h passes one that yields enumerators, and st() turns those into
 * table indices; GameStates.cpp passes one that yields the same names as strings. Counting starts
 * at 0, so haveMaska is 10 and heroLocationState is 172, the literal defaults GameSettings
 * carries. A name added at the end keeps the existing indices, while one inserted before
 * heroLocationState moves it to 173 and shifts the event names of all later states with it.
 */
#pragma once

// The state names of both game spaces, in catalogue order: the position is the state index.
// One list feeds the enumerations and the name tables that the catalogue files are checked
// against, so the two cannot drift apart unnoticed.

#define GH_STATES_SPACE0(X) \
    X(doorStete1) X(krishkaUnitazK1) X(key1K1) X(korobkaK1) \
    X(shkafK1) X(shkafInZasovK1) X(shkafInDoorsK1) X(SkafPortal1_1K1) \
    X(SkafPortal1_2K2) X(maskaRicarK2) X(haveMaska) X(haveMantiya) \
    X(doorPortal1) X(doorStete3) X(doorStete4) X(unitazK4) \
    X(doorStete20) X(SkafPortal2_1K6) X(SkafPortal2_2K7) X(doorStete5_6) \
    X(heartDementor1_K9) X(alwaysYES) X(dementor1_K6) X(richagi_1) \
    X(richagi_2) X(richagi_3) X(doorStete7) X(kolya_K10) \
    X(venom_K10) X(doorStete8) X(yashik_k11) X(doorStete9) \
    X(kletka_k11) X(doorKletka_k11) X(bezlikFinish1) X(bezlikFinish2) \
    X(bezlikFinish3) X(bezlikFinish4) X(bezlik1) X(doorStete10) \
    X(doorStete11AND12) X(obelisk_K14_1) X(obelisk_K14_2) X(obelisk_K14_3) \
    X(obelisk_K14_4) X(kruglLestnica_K14) X(arka1) X(doorPortal2) \
    X(kirka_K17) X(skalaKrasn_K17) X(skalaSin_K0) X(doorStete21) \
    X(doorStete22) X(doorStete23) X(kristalSlot_K16_1) X(kristalSlot_K16_2) \
    X(prohodKartina_K16) X(shkafDvig_K18) X(kletka_k18) X(doorStete14) \
    X(skalaJelt_K20) X(kristalSlot_K18) X(doorPortal3) X(key5_K21) \
    X(sunduk_K20) X(heartDementor3_K20) X(dementor3_K21) X(doorKletka_k18) \
    X(bezlik2) X(yashik_K19) X(SkafPortal4_1K21) X(doorStete24) \
    X(doorStete25) X(k22_richag_1) X(k22_richag_2) X(k22_richag_3) \
    X(k22_richag_4) X(k22_richag_5) X(k22_richag_6) X(heartDementor2_K22) \
    X(doorStete26) X(dementor2_K23) X(doorStete27) X(komod_K23_yash1) \
    X(komod_K23_yash2) X(komod_K23_yash3) X(komod_K23_dver1) X(komod_K23_dver2) \
    X(komod_K23_dver3) X(clockVerh_K23) X(kartina_K16) X(shest2_K16) \
    X(shest1_K16) X(dverKamina_K16) X(key_Cherep_K16) X(sunduk_K0) \
    X(monetsK0K23) X(magnit_k23) X(shest3_K16) X(clockNiz_K23) \
    X(arka2_K16) X(openOrClozeArka2_k16) X(arka3_K24) X(arka4_K24) \
    X(doorStete16) X(heartDementor4_K25) X(doorPortal4) X(kristalSlot_K26_1) \
    X(kristalSlot_K26_2) X(heartDementor5_K26) X(heartDementor6_K26) X(doorStete28) \
    X(doorStete29) X(skalaZelen_K27) X(dementor4_K24) X(dementor5_K24) \
    X(dementor6_K24) X(dementor7_K24) X(doorStete18) X(heartDementor7_K28) \
    X(SkafPortal5) X(bezlik3AndDementors_K24) X(sunduk_k23) X(doorStete30) \
    X(doorStete19) X(SkafPortal3) X(doorStete31) X(shkaf_k9) \
    X(batareikaTake_K9) X(kolonka_K29) X(bezlik4) X(kletkaDoor_K29) \
    X(pautina_K29) X(dementor0_K0) X(portal_K0) X(monolog_7) \
    X(monolog_8) X(isPassedArka1) X(monolog_21) X(completeOgnemet_k7) \
    X(monolog_26) X(monolog_29) X(monolog_32) X(monolog_33) \
    X(monolog_36) X(monolog_37) X(monolog_38) X(monolog_43) \
    X(monolog_47) X(monolog_49) X(monolog_58) X(monolog_59) \
    X(monolog_60_1) X(monolog_60_2) X(monolog_63) X(monolog_64) \
    X(monolog_65) X(monolog_66) X(monolog_17) X(monolog_73) \
    X(monolog_74) X(detalGolovolomki2) X(Panel3DetalsDet1) X(Panel3DetalsDet2) \
    X(Panel3DetalsDet3) X(doorKamin_k2) X(doorKamin_k26) X(strelka1_k23) \
    X(strelka2_k23) X(ky4_k23) X(detalGolovolom1_K19) X(key3_K23) \
    X(heroLocationState) X(spirit1) X(spirit2) X(spirit3) \
    X(spirit4) X(spirit5) X(spirit6) X(spirit7) \
    X(spirit8) X(spirit9) X(spirit10) X(spirit11) \
    X(spirit12) X(spirit13) X(spirit14) X(spirit15) \
    X(spirit16) X(spirit17) X(spirit18) X(spirit19) \
    X(spirit20) X(spirit21) X(spirit22) X(monolog_20) \
    X(doorState_new1) X(kirka_zone0) X(kristtalSlot_Zone0) X(sunduk_zone0) \
    X(slotMagiya_zone0) X(haveMagicFroze) X(mnogolikStateZone0) X(haveMagicMouse) \
    X(maskaZone0) X(doorToShakf3Zone0) X(door3Zone0) X(shkafPortal6) \
    X(dementorShkafZone0) X(slotMagiyaMouse_zone1) X(mouseZone1) X(zone1Door1) \
    X(zone1Door2) X(zone1Door3) X(zone1Door4) X(meshokRicar) \
    X(nevidimkaZone1) X(sundukDementorZone1) X(keyProhodZone1) X(prohodZone1) \
    X(doorPortal5) X(atronahState) X(zone1Door5) X(kirka_zone1) \
    X(zone1Key2) X(fireKaminZone1) X(lestnicaZone1) X(kristtalSlot_Zone1) \
    X(keyProhod2Zone1) X(zone1Door6) X(ricar1State) X(slotMagiyaMaska) \
    X(slotMagiyaMantiya) X(prohodZone1ZoneMain) X(prohodZoneMainPeshera) X(DoorPesheraZoneMain) \
    X(zoneMainKey6) X(portal1_2) X(altarForPortal_1) X(altarForPortal_2) \
    X(altarForPortal_3) X(altarForPortal_4) X(sundukPortalRoom3) X(keyDoor16) \
    X(mnogolikPortalRoom3_1) X(mnogolikPortalRoom3_2) X(shkaf6) X(keyDoor27) \
    X(doorStete25_2) X(nevidimka2) X(zoneMainNewdoor1) X(atronahZoneMain) \
    X(zoneMainNewdoor2) X(Stena_otodvigZone1) X(devka1) X(devka2) \
    X(devka3) X(devka4) X(devka5) X(devka6) \
    X(devka7) X(devka8) X(devka9) X(devka10) \
    X(devka11) X(devka12) X(devka13) X(devka14) \
    X(devka15) X(devka16) X(devka17) X(devka18) \
    X(devka19) X(devka20) X(devka21) X(devka22) \
    X(devka23) X(devka24) X(heroEnterRoomAtronah1Trig) X(heroEnterRoomKolyaHeartTrig) \
    X(mnogolikPortalRoom3_3) X(mnogolikPortalRoom3_4) X(sawHintFroze) X(sawHintMouse) \
    X(sawHintMaska) X(sawHintMantiya) X(startArrowHint) X(keyZone0Door3) \
    X(kirka2_zoneMain) X(mnogolikZoneMain) X(venomPeshera) X(monolog_19)

// The states GameSettings keeps indices for sit elsewhere here: heroLocationState is 1 instead of
// 172, haveMaska 2 instead of 10, haveMagicMouse 5 instead of 203, so an index means nothing
// without its space. Names may recur across the two lists because each feeds its own scoped
// enumeration, but a repeat within one list would not compile. Each name must be a valid
// identifier, and its exact spelling and case become the string in the name table. Every line but
// the last needs its closing backslash, and a line comment inside the list would swallow the names
// after it.
#define GH_STATES_SPACE1(X) \
    X(AlwaysYes) X(heroLocationState) X(haveMaska) X(haveMantiya) \
    X(haveMagicFroze) X(haveMagicMouse)
