# Writes the cases of serde_fixtures.jsonl (one JSON object per line: type, mode, input or
# input_hex) to standard output; see README.md for how the expected texts are recorded.
import json, sys
cases = []
def add(ty, *inputs, modes=("text", "value")):
    for i in inputs:
        for m in modes:
            if isinstance(i, bytes):
                cases.append({"type": ty, "mode": m, "input_hex": i.hex()})
            else:
                cases.append({"type": ty, "mode": m, "input": i})

T = ("text",)
# integers at their edges, top level and in a record
for ty, mx in (("u16", 65535), ("u32", 4294967295), ("u64", 18446744073709551615)):
    add(ty, "0", str(mx), str(mx + 1), "-1", "1.5", "1e3", "1E3", "-0", "0.0", "\"3\"", "null", "true", "[]", "{}")
add("u64", "18446744073709551616", "-9223372036854775808", "-9223372036854775809", "1e400", "-1e400", "1e-400",
    "1.7976931348623157e308", "5e-324", "123456789012345678901234567890", "0.1234567890123456789",
    "12345678901234567890.5", "1e2147483648", "0e2147483648", "1e-2147483649", "100000000000000000000000e-3")
add("u16", "-", "1.", "1.e3", "1e", "1e+", "1ex", ".5", "+1", "0x10", "01", "-01", " 7 ", "\n\n  7\n x", "  ", "", "nul", "nulx", "tru", "7,", "7]", modes=T)
add("f32", "0.7", "1", "-3", "1e39", "\"x\"", "0.2", "null")
add("one", '{"only": 1.5}', '{"only": -0}', '{"only":"a\\"b\\\\c\\nd\\u0001\\u0000\\t\\r"}', '{"only":"\u00e9\u0301x\u200by\ud55c"}', '{"only":"\u007f\u0085"}',
    '{"only":true}', '{"only":false}', '{"only":null}', '{"only":[1]}', '{"only":{"a":1}}', '{"only":1}', '{"only":1,"only":2}', '{}', '[1]', '[]', '[1,2]')
add("numbers", '{"a":65535,"b":4294967295,"c":18446744073709551615}', '{"a":65536,"b":0,"c":0}', '{"a":0,"b":4294967296,"c":0}',
    '{"a":0,"b":0,"c":18446744073709551616}', '{"a":0,"b":0,"c":-1}', '{"a":0,"b":0,"c":0,"d":0.7,"e":-5,"f":1e3}',
    '{"a":0,"b":0,"c":0,"e":9223372036854775808}', '{"a":0,"b":0,"c":0,"e":-9223372036854775808}', '{"a":0,"b":0,"c":0,"d":"x"}',
    '[1,2,3]', '[1,2,3,null,null,null]', '[1,2,3,null,null,null,null]', '[1,2]', '{"a":1e3,"b":0,"c":0}')
# strings and escapes
add("string", '"abc"', '"\\n\\t\\"\\\\\\/\\b\\f\\r"', '"\\u00e9"', '"\\ud83d\\ude00"', '"\\ud83d"', '"\\ud83dx"', '"\\ud83d\\n"',
    '"\\ude00"', '"\\ud83d\\u0041"', '"\\ud83d\\ud83d"', '"\\uZZZZ"', '"\\u12"', '"\\u12"x', '"\\x"', '"abc', '"a\\', '"\x01"', '"a\tb"', '"\u00e9\U0001F600"',
    '"\\u0000"', '"\\uDBFF\\uDFFF"', '"\\ud800\\', '"\\ud800\\u', '"\\ud800\\u12"', modes=T)
add("string", b'"\xff"', b'"a\xc3"', b'"\xc0\xaf"', b'"\xed\xa0\x80"', b'"\\n\xff"', b'"\xf4\x90\x80\x80"', modes=T)
add("bool", "true", "false", "null", '"true"', "1", "tru", "trux", "fals", "[true]")
# request bodies
add("send", '{"text":"ls","extra":{"deep":[1,2,{"x":null}],"s":"\\q"}}', '{"text":"ls","extra":1}', '{}', '{"enter":null}', '{"delayMs":null}',
    '{"enter":true,"enter":false}', '{"text":5}', '{"delayMs":-5}', '{"delayMs":1.5}', '{"delayMs":"5"}', '["ls"]', '["ls",null,null,null]',
    '["ls",null,null,null,true]', '["ls",null,null,null,true,1]', '["ls",null,null,null,true,]', '[]', '[1]', '"str"', '5', 'null', 'true',
    '{"text":"a",}', '{"text" "a"}', '{"text":"a" "b":1}', '{,}', '{"text":"a"}}', '{"text":"a"} x', '{"text":"a"}\n\n  ,',
    '{"a":1,"a":2}', '{"text":"a","text":"b"}', '{"text":"a", "text" :"b"}', '{"enter":tru}', '{"enter":"true"}', '{1:2}', '{"text":"a"', '{"text":',
    '{"text"', '{"te', '{', '[', '["ls", ', '["ls",]', '{"enter":true,,}', '{"x":[1,}', '{"x":[1 2]}', '{"x":{"a" 1}}', '{"x":"\\q"}',
    '{"x":"\\ud800"}', '{"x":1e400}', '{"x":01}', '{\n  "text": "a",\n  "enter": 1\n}', '{\r\n"text":\r\n 5}', '  {"text":"a"}  \n ',
    '{"text":"a"}\u00a0', '{"x":[[[[[[[[[[' + '[' * 200 + ']' * 210 + '}', '{"text":"a","payloadBase64":"YQ==","delivery":"raw","delayMs":14,"enter":true}')
add("run", '{}', '{"quietMs":1.5}', '{"enter":null}', '{"enter":false,"ignoreCase":true}', '["a",null,null,null,false,10,1,2,3,"x",true]',
    '["a",null,null,null,false,10,1,2,3,"x",true,1]', '["a"]', '["a",null,null,null]', '{"chars":-1}', '{"waitForText":["x"]}',
    '{"maxWaitMs":18446744073709551616}', '{"intervalMs":1e3}')
add("key", '{}', '{"key":"Enter"}', '{"key":null}', '["Enter"]', '[]', '{"key":"a","key":"b"}', '{"key":["x"]}', '{"key":{"a":1}}', '{"Key":"x"}', '[["x"]]')
add("open_layout", '{"names":["a","b"],"layout":"grid"}', '{"names":["a","b"],"layout":"Grid"}', '{"names":[],"layout":{"grid":null}}',
    '{"names":[],"layout":{"grid":1}}', '{"names":[],"layout":{"grid":null,"x":1}}', '{"names":[],"layout":{}}', '{"names":[],"layout":{"Grid":null}}',
    '{"names":[],"layout":5}', '{"names":[],"layout":[]}', '{"names":[],"layout":null}', '{"names":["a",2],"layout":"grid"}', '{"names":"a","layout":"grid"}',
    '{"layout":"grid"}', '{"names":[]}', '{"names":[],"layout":{"grid" 1}}', '{"names":[],"layout":{"grid":}}', '{"names":[],"layout":{5:null}}',
    '{"names":[],"layout":{"grid":null', '{"names":[],"layout":"vertical","columns":3,"shell":"zsh","cwd":"/tmp"}', '[["a"],"horizontal"]',
    '[["a"],"horizontal",null,null,null]', '{"names":[],"layout":{"grid":null}  }', '{"names":[],"layout":"gr', '{"names":[],"layout":{"grid":null,}}',
    '{"names":["a","b","c"],"layout":"horizontal","names":[]}', '{"names":[null],"layout":"grid"}')
add("layout", '"horizontal"', '"x"', '{"vertical":null}', '{}', '{"grid":null,"grid":null}', '1', '["grid"]', 'null', '{"grid":[]}', '""')
add("tab_item", '{"tabId":"a","ptyId":1,"title":"t","shell":"s"}', '["a",1,"t","s"]', '["a",1,"t"]', '["a",1,"t","s","x"]',
    '{"tabId":"a","ptyId":4294967296,"title":"t","shell":"s"}', '{"tabId":"a","tabId":"b"}', '{"ptyId":1}', '{"tabId":"a","ptyId":1,"title":"t"}',
    '"a"', '{"tabId":"a","ptyId":"1","title":"t","shell":"s"}')
add("sync", '{"tabs":[{"tabId":"a","ptyId":1,"title":"t","shell":"s"},{"tabId":"b"}]}', '{"tabs":[["a",1,"t","s"],["b","x","t","s"]]}',
    '{"tabs":{}}', '{"tabs":null}', '{"activeTabId":1,"tabs":[]}', '{"tabs":[{"tabId":"a","tabId":"b"}]}', '{"tabs":[],"activeTabId":null}',
    '{"tabs":[{"tabId":"a","ptyId":1,"title":"t","shell":"s"}],"activeTabId":"a"}', '{"tabs":[1]}', '{"tabs":[[]]}')
add("stored_config", '{}', '{"presets":[{"label":"a","command":"b"}]}', '{"presets":[{"label":"a"}]}', '{"presets":null}',
    '{"theme":{"deep":[{"x":[1,2,3]}]},"presets":[]}', '{"presets":[],"presets":[]}', '{"sshPresets":[{"label":1,"command":"x"}]}', '', '   ', '[]', '[[]]',
    '{"presets":[{"label":"a","command":"b","sendEnter":"yes"}]}', '{\n  "presets": [\n    {"label": "a", "command": "b", "kind": 7}\n  ]\n}',
    '{"presets":[{"label":"a","command":"b","kind":"x","sendEnter":true}],"sshPresets":[{"label":"s","command":"ssh h"}]}', '{"presets":[{"command":"b"}]}')
add("active_profile", '{"name":"Work"}', '["Work"]', '{"name":"x","other":1}', '{}', '{"name":"a","name":"b"}', '{"name":5}', '{\n  "name": "default"\n}',
    '{"name":"a"} x', '[]', '["a","b"]', '{"name":"a"}\n', '', '{"name":"a"', '{\n  "name": "a",\n  "name": "b"\n}')
add("connection", '{"baseUrl":"http://127.0.0.1:1","authToken":"t","updatedAtMs":1}', '["http://x","t",5]', '{"baseUrl":"x","authToken":"t"}',
    '{"baseUrl":"x","baseUrl":"y"}', '{"baseUrl":"x","authToken":"t","updatedAtMs":-1}', '["x","t",5,6]', '["x","t"]',
    '{\n  "baseUrl": "http://127.0.0.1:4000",\n  "authToken": "abc",\n  "updatedAtMs": 1.5\n}')
full = '{"endpoint":"e","apiKey":"k","model":"m","provider":"custom","systemPrompt":"s","userPrompt":"u"%s}'
add("completion", full % '', full % ',"temperature":0.7', full % ',"temperature":1', full % ',"temperature":"x"', full % ',"temperature":null',
    full % ',"temperature":1e39', '{"apiKey":"k"}', '{"endpoint":"e","model":"m"}', '{"endpoint":"e","apiKey":"k","model":"m","provider":"p","systemPrompt":"s"}',
    '["e","k","m","p","s","u",null,null,null,null]', '["e","k","m","p","s","u"]', '["e","k","m","p","s","u",0.5,"d","t","n",1]', '["e","k","m","p","s","u",0.5,"d","t"]',
    full % ',"referenceImageDataUrl":"data:image/png;base64,AA","referenceImageName":"a.png","referenceImageMimeType":"image/png"}', '{"endpoint":1}')
add("models_request", '["e","k","p"]', '["e","k"]', '{}', '{"endpoint":"e","apiKey":"k"}', '["e","k","p","x"]')
add("api_response", '{"choices":[{"message":{"content":"hi"}}],"model":"m"}', '{"choices":[{"message":{"content":[{"type":"text","text":"a"},{"type":"image"},{"text":"b"}]}}]}',
    '{"choices":[{"message":{"content":null}}]}', '{"choices":[{"message":{"content":5}}]}', '{"choices":[{"message":{"content":{}}}]}',
    '{"choices":[{"message":{"content":[{"text":5}]}}]}', '{}', '{"choices":[{}]}', '{"choices":[{"message":{}}]}', '{"choices":[]}',
    '{"choices":[{"message":{"content":[{"text":"a","text":"b"}]}}]}', '{"choices":[{"message":{"content":["a",]}}]}',
    '{"choices":[{"message":{"content":' + '[' * 130 + ']' * 130 + '}}]}', '{"choices":[{"message":{"content":"x"}}],"model":null,"usage":{"a":1}}',
    '{"choices":[{"message":{"content":"a","content":"b"}}]}', '{"choices":[{"message":{"content":[1]}}]}', '[[[["x"]]]]', '[[[[["x"]]]], "m"]',
    '{"choices":[{"message":{"role":"assistant","content":"x\\ud800"}}]}', '{"choices":[{"message":{"content":"a" } } ] , "model" : 5 }')
add("api_error", '{"error":{"message":"x"}}', '{"error":"x"}', '<html><body>Bad Gateway</body></html>', '{"error":{"message":"x","code":401}}', '{"error":{}}')
add("content", '"a"', '[]', '[{"text":"x"}]', '5', 'null', '{"text":"a"}', '[1]', '[{"text":"a","text":"b"}]', '["a",', '[{"text":"a"},{}]', '  "a"  ', '"a" x',
    '[{"text":"a"}] ]', '[[[[]]]]')
add("nested", '{"a":{"b":{"c":1}}}', '{"a":{"b":{"c":-1}}}', '{"a":{"b":{}}}', '{"a":{"b":{"c":1,"c":2}}}', '{"a":{"b":{"c":1}},"a":1}',
    '{"a":{"b":{"c":1},"list":[[1],[2,70000]]}}', '{"a":{"b":[]}}', '{"a":{"b":{"c":1}},"mode":"nope"}', '{"a":{"b":{"c":1}},"mode":{"grid":5}}',
    '{"a":{"b":{"c":1},"list":[[1,]]}}', '{"a":{"b":{"c":1 "d"}}}', '{"a":{"b":{"c":"x\\q"}}}', '{"a":{"zz":[1,}}}', '{"a":{"b" 1}}', '{"a":{"b":{"c":1}},"x":{"y":{"z":[1,2,}}}',
    '{"a":[{"c":1}]}', '{"a":[{"c":1},[]]}', '{"a":[[1]]}', '{"a":{"b":{"c":1},"list":[[1],"x"]},"mode":"grid"}', '{"a":{"b":{"c":1}},"mode":{"grid":null,"x":1}}',
    '{"a":{"b":{"c":1}},"mode":{"grid":null', '{"a":{"b":{"c":1}},"mode":{"grid"}}', '{"a":{"b":{"c":1}},"mode":{"grid":n}}', '{"a":{"b":{"c":1},"list":[[1,2],[3]]},"mode":"vertical"}',
    '{"a":{"b":{"c":1}},"mode":{"grid":null}}', '{"a":{"b":{"c":1}},"mode":{}}', '{"a":{"b":{"c":1}},"mode":{"nope":null}}', '{"a":{"b":{"c":1}},"mode":[]}',
    '{"a":{"b":{"c":1}},"mode":5}', '{"a" : {"b" : {"c" : 1 , } } }', '{"a":{"b":{"c":1}},}', '{"a":{"b":{"c":1,}}}', '{"a":{"b":{"c":1}}', '{"a":{"b":{"c":')
add("strings", '["a",1]', '["a",,]', '["a"]', '[]', '[1,2]', '["a" "b"]', '["a",]', '{"a":1}', '["a"', '[', '["\\u0041\\u00e9"]')
deep = lambda n, o, c: o * n + c * n
add("value", deep(127, '[', ']'), deep(128, '[', ']'), deep(127, '{"a":', '}').replace('{"a":}', '{}'), '{"a":' * 127 + '1' + '}' * 127,
    '{"a":' * 128 + '1' + '}' * 128, '[' * 127 + '{"a":1}' + ']' * 127, '[' * 126 + '{"a":[1]}' + ']' * 126,
    '[1,2,]', '{"a":1,}', '{"a"}', '{"a":1 "b"}', '{"a":1,"a":2}', '-0', '1e400', '1E-400', '123456789012345678901234567890', '0.1234567890123456789',
    '"\\ud800"', '[1] x', 'nul', '[nul]', 'tru', '{', '[', '', '   ', '\n\n  x', '[1 2]', '{1:2}', '["\\u0000"]', '{"a":[1,{"b":[true,false,null]}],"c":"d"}',
    '[-1,0.5,-0.5,1e2,1E+2,1e-2,0,18446744073709551615,-9223372036854775808]', '[1,{"a":[1,2,}]}', '{"a":{"b":"\\x"}}', '[[[1,2,3],[4,5,6]],[[7,8,9]]]',
    '\ufeff{}', '{"a":1}\r\n\r\n', '[1,2]\n\n\n   ]', '"\t"', '2.', '-', '-a', '1.5e', '1.5e+x', '1e5x', '[1e400]', '{"x":1e400}')
for c in cases:
    print(json.dumps(c))
