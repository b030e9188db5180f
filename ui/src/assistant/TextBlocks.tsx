// A long text shown in blocks (`segmentText`): a text that grows (a streamed reply) changes only its
// last block, the blocks it kept are the same strings and are not drawn again, and blocks off the
// screen are neither laid out nor painted (assistant.css), so a reply of megabytes costs a frame
// only what changed and what is visible.

import { memo, useMemo, useRef } from 'react';
import { segmentText, type SegmentedText } from './messageText';

const Block = memo(function Block({ text }: { text: string }) {
  return <span className="assistant-text-block">{text}</span>;
});

export const TextBlocks = memo(function TextBlocks({ text }: { text: string }) {
  const previous = useRef<SegmentedText | null>(null);
  const segments = useMemo(() => {
    previous.current = segmentText(text, previous.current);
    return previous.current.segments;
  }, [text]);
  if (segments.length === 1) return <>{text}</>;
  return (
    <>
      {segments.map((segment, index) => (
        <Block key={index} text={segment} />
      ))}
    </>
  );
});
