// The scripting language's benchmark script: a little of everything a
// short script does, then one line.
var words = [];
for (var i = 0; i < 2000; i++)
    words.push("w" + (i * 7919 % 2000));
words.sort();
var counts = {};
words.forEach(function (w) { counts[w.charAt(1)] = (counts[w.charAt(1)] || 0) + 1; });
print(JSON.stringify({words: words.length, first: words[0], counts: counts}));
