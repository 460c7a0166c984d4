#pragma once
// Real MP3 files for the tests, written with TagLib.
#include "support/TestFiles.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <utility>

struct TagSet { const char* title; const char* artist; const char* album; };

// A short MPEG-1 layer III stream of silent frames, then the tags TagLib writes.
inline void writeMp3(const QString& path, const TagSet* v2, const TagSet* v1, bool v2Latin1Utf8 = false) {
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(silentMp3());
    }
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData(), false);
    ASSERT_TRUE(file.isValid());
    int which = 0;
    auto u = [](const char* s) { return TagLib::String(s, TagLib::String::UTF8); };
    if (v2) {
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
        if (v2Latin1Utf8) {
            // UTF-8 bytes in frames marked Latin-1, as many taggers write them.
            const std::pair<const char*, const char*> frames[] = {{"TIT2", v2->title}, {"TPE1", v2->artist}, {"TALB", v2->album}};
            for (const auto& [id, bytes] : frames) {
                auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::Latin1);
                frame->setText(TagLib::String(bytes, TagLib::String::Latin1));
                tag->addFrame(frame);
            }
        } else {
            tag->setTitle(u(v2->title));
            tag->setArtist(u(v2->artist));
            tag->setAlbum(u(v2->album));
        }
        which |= TagLib::MPEG::File::ID3v2;
    }
    if (v1) {
        TagLib::ID3v1::Tag* tag = file.ID3v1Tag(true);
        tag->setTitle(TagLib::String(v1->title, TagLib::String::Latin1));
        tag->setArtist(TagLib::String(v1->artist, TagLib::String::Latin1));
        tag->setAlbum(TagLib::String(v1->album, TagLib::String::Latin1));
        which |= TagLib::MPEG::File::ID3v1;
    }
    if (which) {
        ASSERT_TRUE(file.save(which, TagLib::File::StripOthers, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate));
    }
}

