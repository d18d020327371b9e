/****************************************************************************
** Meta object code from reading C++ file 'sketch_view.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../../src/app/sketch_view.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'sketch_view.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Registers plinthora::CZYLView with Qt's meta-object system so its five signals can be connected,
// by name or by member pointer, and emitted. A string table holds the class, signal and parameter
// names. An integer table indexes into those strings. staticMetaObject ties both tables to the
// QAbstractScrollArea parent's meta-object. Emitting a signal packs argument addresses into an
// array and passes them to QMetaObject::activate with the signal's index, and indexed calls come
// back through qt_metacall to qt_static_metacall, so the indices 0 to 4 must agree across the
// tables, the switch and the emitters.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Holds one offset/length pair per string, followed by the characters themselves. Eleven strings
// give the 22 entries of offsetsAndSizes. Each char array is its string's length plus the
// terminator, for example 12 for the 11 characters of hintChanged.
struct qt_meta_stringdata_plinthora__CZYLView_t {
    uint offsetsAndSizes[22];
    char stringdata0[20];
    char stringdata1[12];
    char stringdata2[1];
    char stringdata3[5];
    char stringdata4[21];
    char stringdata5[16];
    char stringdata6[18];
    char stringdata7[9];
    char stringdata8[15];
    char stringdata9[13];
    char stringdata10[5];
};
// Offsets count from the start of the struct, so each is shifted past the offsetsAndSizes array.
// For hintChanged, 22 four-byte uints give 88, plus 20, which stores offset 108 with length 11.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_plinthora__CZYLView_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_plinthora__CZYLView_t qt_meta_stringdata_plinthora__CZYLView = {
    {
        QT_MOC_LITERAL(0, 19),  // "plinthora::CZYLView"
        QT_MOC_LITERAL(20, 11),  // "hintChanged"
        QT_MOC_LITERAL(32, 0),  // ""
        QT_MOC_LITERAL(33, 4),  // "text"
        QT_MOC_LITERAL(38, 20),  // "commandStatesChanged"
        QT_MOC_LITERAL(59, 15),  // "modifiedChanged"
        QT_MOC_LITERAL(75, 17),  // "contextMenuWanted"
        QT_MOC_LITERAL(93, 8),  // "onObject"
        QT_MOC_LITERAL(102, 14),  // "globalPosition"
        QT_MOC_LITERAL(117, 12),  // "resultToShow"
        QT_MOC_LITERAL(130, 4)   // "code"
    },
    "plinthora::CZYLView",
    "hintChanged",
    "",
    "text",
    "commandStatesChanged",
    "modifiedChanged",
    "contextMenuWanted",
    "onObject",
    "globalPosition",
    "resultToShow",
    "code"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The header announces five methods whose rows begin at index 14. Each six-column row gives the
// name string, the argument count and the index where the parameter types begin. For example
// contextMenuWanted is string 6 with 2 arguments whose types begin at 49 and read Void, Bool,
// QPoint, followed by the name strings 7 and 8.
Q_CONSTINIT static const uint qt_meta_data_plinthora__CZYLView[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       5,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       5,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    1,   44,    2, 0x06,    1 /* Public */,
       4,    0,   47,    2, 0x06,    3 /* Public */,
       5,    0,   48,    2, 0x06,    4 /* Public */,
       6,    2,   49,    2, 0x06,    5 /* Public */,
       9,    1,   54,    2, 0x06,    8 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::QString,    3,
    QMetaType::Void,
    QMetaType::Void,
    QMetaType::Void, QMetaType::Bool, QMetaType::QPoint,    7,    8,
    QMetaType::Void, QMetaType::Int,   10,

       0        // eod
};

// Linking QAbstractScrollArea as the superclass lets lookups that miss here continue in the
// parent. The type list holds the class itself, then each signal's return and parameter types in
// table order. The last column of a signal row indexes into this list; for example
// contextMenuWanted's 5 points at its void, bool and QPoint.
Q_CONSTINIT const QMetaObject plinthora::CZYLView::staticMetaObject = { {
    QMetaObject::SuperData::link<QAbstractScrollArea::staticMetaObject>(),
    qt_meta_stringdata_plinthora__CZYLView.offsetsAndSizes,
    qt_meta_data_plinthora__CZYLView,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_plinthora__CZYLView_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CZYLView, std::true_type>,
        // method 'hintChanged'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'commandStatesChanged'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'modifiedChanged'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'contextMenuWanted'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QPoint &, std::false_type>,
        // method 'resultToShow'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>
    >,
    nullptr
} };

// InvokeMetaMethod calls the signal whose local index is _id, unpacking its arguments from _a[1]
// onward; _a[0] is the return slot, which is unused because all five return void. IndexOfMethod
// maps a member-function pointer to that index so that pointer-based connect finds the signal.
void plinthora::CZYLView::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<CZYLView *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->hintChanged((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1]))); break;
        case 1: _t->commandStatesChanged(); break;
        case 2: _t->modifiedChanged(); break;
        case 3: _t->contextMenuWanted((*reinterpret_cast< std::add_pointer_t<bool>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QPoint>>(_a[2]))); break;
        case 4: _t->resultToShow((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        // Each block compares the pointer in _a[1] against one signal of that exact signature. A
        // match writes the index and stops the search; if nothing matches, *result is left
        // untouched.
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (CZYLView::*)(const QString & );
            if (_t _q_method = &CZYLView::hintChanged; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (CZYLView::*)();
            if (_t _q_method = &CZYLView::commandStatesChanged; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
        {
            using _t = void (CZYLView::*)();
            if (_t _q_method = &CZYLView::modifiedChanged; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 2;
                return;
            }
        }
        {
            using _t = void (CZYLView::*)(bool , const QPoint & );
            if (_t _q_method = &CZYLView::contextMenuWanted; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 3;
                return;
            }
        }
        {
            using _t = void (CZYLView::*)(int );
            if (_t _q_method = &CZYLView::resultToShow; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 4;
                return;
            }
        }
    }
}

const QMetaObject *plinthora::CZYLView::metaObject() const
{
    // A dynamic meta-object set on the object's private data takes priority over the static one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

// Answers qobject_cast-style queries by class name. The class's own name returns this,
// SketchListener and TrackingHost return the pointer adjusted to that base, and any other name
// goes to QAbstractScrollArea. A null name yields null.
void *plinthora::CZYLView::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_plinthora__CZYLView.stringdata0))
        return static_cast<void*>(this);
    if (!strcmp(_clname, "SketchListener"))
        return static_cast< SketchListener*>(this);
    if (!strcmp(_clname, "TrackingHost"))
        return static_cast< TrackingHost*>(this);
    return QAbstractScrollArea::qt_metacast(_clname);
}

// Indices arrive counted over the whole hierarchy, and the parent first subtracts its own methods;
// a negative result means the parent handled the call. This class owns the next five indices,
// handles 0 to 4, and returns _id minus 5 for a subclass. Argument metatypes for these five are
// all reported as empty.
int plinthora::CZYLView::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QAbstractScrollArea::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 5)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 5;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 5)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 5;
    }
    return _id;
}

// SIGNAL 0
void plinthora::CZYLView::hintChanged(const QString & _t1)
{
    // _a[0] stays null because nothing is returned, and _a[1] carries the address of the caller's
    // string.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}

// SIGNAL 1
void plinthora::CZYLView::commandStatesChanged()
{
    // With no arguments, a null array is passed.
    QMetaObject::activate(this, &staticMetaObject, 1, nullptr);
}

// SIGNAL 2
void plinthora::CZYLView::modifiedChanged()
{
    QMetaObject::activate(this, &staticMetaObject, 2, nullptr);
}

// SIGNAL 3
void plinthora::CZYLView::contextMenuWanted(bool _t1, const QPoint & _t2)
{
    // The two addresses go into _a[1] and _a[2] in declaration order, matching the unpacking in
    // case 3 of qt_static_metacall.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t2))) };
    QMetaObject::activate(this, &staticMetaObject, 3, _a);
}

// SIGNAL 4
void plinthora::CZYLView::resultToShow(int _t1)
{
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    // Index 4 must match the fifth table row and case 4 of the switch.
    QMetaObject::activate(this, &staticMetaObject, 4, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
