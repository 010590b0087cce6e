/*
 * Declares one class per track map, each adding nothing to baseleveldata but a constructor. Code
 * that uses a map can therefore work through the base type alone, as ParseMap does when it reads
 * the path, cannon, coin and background texts.
 */
#pragma once
// The 26 track maps. Each record only fills the map fields in its
// constructor; Utility::GetLevelDataClass makes them by class name.
#include "content/baseleveldata.h"

// The records sit in the global namespace, where the content headers also declare baseleveldata.
// Since records are made by class name, a rename here has to be matched where that name is looked
// up.
class behind_these_pirate_eyes : public baseleveldata {
public:
    // Has to be public, as members of a class are private by default and the record could not be
    // created from outside.
    behind_these_pirate_eyes();
};

class bermuda_triangle : public baseleveldata {
public:
    bermuda_triangle();
};

// C++ names are case sensitive, so the capitals are part of this name and differ from the
// lower-case style of its neighbours.
class Brethren_Of_The_Coast : public baseleveldata {
public:
    Brethren_Of_The_Coast();
};

class come_about : public baseleveldata {
public:
    come_about();
};

class crossbones : public baseleveldata {
public:
    crossbones();
};

class dead_reckoning : public baseleveldata {
public:
    dead_reckoning();
};

class hands_of_doom : public baseleveldata {
public:
    hands_of_doom();
};

class high_seas : public baseleveldata {
public:
    high_seas();
};

class hold_the_line : public baseleveldata {
public:
    hold_the_line();
};

class Isthmus_of_Panama : public baseleveldata {
public:
    Isthmus_of_Panama();
};

class landfall : public baseleveldata {
public:
    landfall();
};

class plunder_path : public baseleveldata {
public:
    plunder_path();
};

class powder_monkey : public baseleveldata {
public:
    powder_monkey();
};

class raid_of_terror : public baseleveldata {
public:
    raid_of_terror();
};

class sands_of_time : public baseleveldata {
public:
    sands_of_time();
};

class scurvy_serpent : public baseleveldata {
public:
    scurvy_serpent();
};

class sea_monster : public baseleveldata {
public:
    sea_monster();
};

class shipping_lanes : public baseleveldata {
public:
    shipping_lanes();
};

class shipwreck_cove : public baseleveldata {
public:
    shipwreck_cove();
};

class Shiver_Me_Timbers : public baseleveldata {
public:
    Shiver_Me_Timbers();
};

class slimey_pete : public baseleveldata {
public:
    slimey_pete();
};

class trade_winds : public baseleveldata {
public:
    trade_winds();
};

class treacherous_reef : public baseleveldata {
public:
    treacherous_reef();
};

class treasure_hunt : public baseleveldata {
public:
    treasure_hunt();
};

class whirlpools : public baseleveldata {
public:
    whirlpools();
};

class ye_death_spiral : public baseleveldata {
public:
    ye_death_spiral();
};
